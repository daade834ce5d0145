/*
 * Drives the operator administration dialogs over a fresh schema database per engine row: the
 * operator list with its editor, the warehouse rights dialog and the password changer. ModalDriver
 * runs a callback on each modal dialog as it comes up and passes a call count. A test can
 * therefore type and press OK on one call, then see on the next call what the reopened dialog
 * kept. typeInto fills the editor by object name, and stored reads one operator column back.
 * Passwords are checked with VerifyPassword against the stored hash, never compared as text.
 */
#include "core/Operator.h"
#include "core/PasswordHash.h"
#include "core/masterdata/DictionarySets.h"
#include "core/masterdata/HouseRightSet.h"
#include "core/masterdata/OperatorSet.h"
#include "shell/admin/HouseRightsFrm.h"
#include "shell/admin/OperatorsFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "ui/FormBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

namespace {

// What a test types into the operator editor. check lists right numbers, matched against each list
// item's UserRole data.
struct EditorInput
{
    QString loginId, password1, password2;
    QList<int> check; // rights to check
    bool clearPassword = false;
};

void typeInto(QDialog *d, const EditorInput &in)
{
    auto *login = d->findChild<QLineEdit *>(u"edtUserId1"_s);
    // The login edit is disabled when an existing operator is edited, so it is typed into only
    // when enabled.
    if (login->isEnabled())
        login->setText(in.loginId);
    d->findChild<QLineEdit *>(u"edtPassword1"_s)->setText(in.password1);
    d->findChild<QLineEdit *>(u"edtPassword2"_s)->setText(in.password2);
    d->findChild<QCheckBox *>(u"cbClearPassword1"_s)->setChecked(in.clearPassword);
    auto *rights = d->findChild<QListWidget *>(u"CheckListBox1"_s);
    // This only ticks rights. Items already ticked stay ticked, so check can add rights but never
    // clear one.
    for (int i = 0; i < rights->count(); ++i)
        if (in.check.contains(rights->item(i)->data(Qt::UserRole).toInt()))
            rights->item(i)->setCheckState(Qt::Checked);
}

QString stored(const QString &column, const QString &loginId)
{
    QSqlQuery q = AppDatabase().OpenQuery(u"select %1 from operator where LoginId=:L"_s.arg(column),
                                          {DBParam(u"L"_s, loginId)});
    return q.next() ? q.value(0).toString() : u"<none>"_s;
}

} // namespace

class TestOperators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup() { ResetCurrentOperator(); }

    // Add, edit (password kept, cleared on request), delete; "sa" never listed.
    void addEditDelete()
    {
        ZD_FRESH_SCHEMA_DB(t);
        ScriptedMessages msgs;
        TOperatorsFrm frm;
        // sa is never among the listed operators.
        for (int i = 0; i < frm.ListView1()->count(); ++i)
            QVERIFY(frm.ListView1()->item(i)->text() != u"sa"_s);
        const int before = frm.ListView1()->count();

        // Different passwords keep the editor open with both edits emptied.
        QStringList afterMismatch;
        // Call 1 types mismatched passwords and presses OK. The editor comes back as call 2, where
        // the emptied edits are recorded before matching passwords go in.
        ModalDriver add([&](QDialog *d, int call) {
            if (call == 1) {
                typeInto(d, {u"li"_s, u"p1"_s, u"p2"_s, {2013, 10004}});
                d->findChild<QPushButton *>(u"btnOk1"_s)->click();
            } else if (call == 2) {
                afterMismatch << d->findChild<QLineEdit *>(u"edtPassword1"_s)->text()
                              << d->findChild<QLineEdit *>(u"edtPassword2"_s)->text();
                typeInto(d, {u"li"_s, u"p1"_s, u"p1"_s, {}});
                d->findChild<QPushButton *>(u"btnOk1"_s)->click();
            }
        });
        frm.Button2Click();
        QCOMPARE(afterMismatch, (QStringList{QString(), QString()}));
        QCOMPARE(msgs.shown(), QStringList{u"两次输入的密码不一样,请重新输入."_s});
        QCOMPARE(frm.ListView1()->count(), before + 1);
        // Each checked right is stored wrapped in commas and the pieces are joined, so 2013 and
        // 10004 give ",2013,,10004,".
        QCOMPARE(stored(u"Rights"_s, u"li"_s), u",2013,,10004,"_s);
        QVERIFY(VerifyPassword(stored(u"Password"_s, u"li"_s), u"p1"_s));

        // The editor shows no password; saving with empty edits keeps it, a right it does
        // not offer survives.
        AppDatabase().ExecSQL(u"update operator set Rights=:R where LoginId='li'"_s,
                              {DBParam(u"R"_s, u",2013,,777,"_s)});
        TOperatorsFrm again;
        QListWidgetItem *li = again.ListView1()->findItems(u"li"_s, Qt::MatchExactly).first();
        li->setSelected(true);
        // Starts non-empty, so an editor that never ran would fail the check.
        QString shownPassword = u"-"_s;
        bool loginEditable = true;
        {
            ModalDriver edit([&](QDialog *d, int) {
                shownPassword = d->findChild<QLineEdit *>(u"edtPassword1"_s)->text();
                loginEditable = d->findChild<QLineEdit *>(u"edtUserId1"_s)->isEnabled();
                d->findChild<QPushButton *>(u"btnOk1"_s)->click();
            });
            // OK with both password edits empty.
            again.btnProp1Click();
        }
        QCOMPARE(shownPassword, QString());
        QVERIFY(!loginEditable);
        QVERIFY(VerifyPassword(stored(u"Password"_s, u"li"_s), u"p1"_s));
        // The rights text comes back unchanged, 777 included.
        QCOMPARE(stored(u"Rights"_s, u"li"_s), u",2013,,777,"_s);

        // The explicit choice stores the empty password.
        {
            ModalDriver clear([&](QDialog *d, int) {
                // Only clearPassword is set. The login, passwords and rights stay as the editor
                // shows them.
                typeInto(d, {{}, {}, {}, {}, true});
                d->findChild<QPushButton *>(u"btnOk1"_s)->click();
            });
            again.btnProp1Click();
        }
        // The empty password now verifies against the stored hash.
        QVERIFY(VerifyPassword(stored(u"Password"_s, u"li"_s), QString()));

        // Answers the delete confirmation with Ok.
        msgs.expect(MsgAnswer::Ok);
        again.btnDelete1Click();
        QCOMPARE(stored(u"LoginId"_s, u"li"_s), u"<none>"_s);
        QVERIFY(again.ListView1()->findItems(u"li"_s, Qt::MatchExactly).isEmpty());
    }

    // Opened from the list, the editor shows the employee's contact; its login stops at the
    // column's width; F1 opens its own page, as in the warehouse rights and the password dialog,
    // which shows its 帮助.
    void editorContactLengthAndHelp()
    {
        ZD_FRESH_SCHEMA_DB(t);
        ScriptedMessages msgs;
        // An employee with a phone number, linked to the operator below, whose number the editor
        // should show as the contact.
        REmployee e;
        e.Name = u"张三"_s;
        e.Tel = u"13900000000"_s;
        QVERIFY(TEmployeeSet::Save(e));
        ROperator op;
        op.LoginId = u"li"_s;
        op.EmployeeId = e.Id;
        QVERIFY(TOperatorSet::Save(op));
        QStringList opened;
        // The replacement records only the file name of each page opened. The old opener is put
        // back before the comparisons.
        const HelpOpener old = SetHelpOpener([&](const QUrl &u) { opened << u.fileName(); });
        TOperatorsFrm frm;
        frm.ListView1()->findItems(u"li"_s, Qt::MatchExactly).first()->setSelected(true);
        QString contact;
        {
            ModalDriver edit([&](QDialog *d, int) {
                contact = d->findChild<QLineEdit *>(u"edtContact1"_s)->text();
                // The dialog must be the active window before F1 is sent to one of its edits.
                QApplication::setActiveWindow(d);
                QVERIFY(QTest::qWaitForWindowActive(d));
                QTest::keyClick(d->findChild<QLineEdit *>(u"edtNote1"_s), Qt::Key_F1);
                d->reject();
            });
            frm.btnProp1Click();
        }
        QString login;
        {
            ModalDriver add([&](QDialog *d, int) {
                // Types 25 characters into an edit that should keep only 20.
                QTest::keyClicks(d->findChild<QLineEdit *>(u"edtUserId1"_s), QString(25, u'a'));
                login = d->findChild<QLineEdit *>(u"edtUserId1"_s)->text();
                d->reject();
            });
            frm.Button2Click();
        }
        bool helpShown = false;
        {
            TPasswordChangerFrm password;
            ModalDriver driver([&](QDialog *d, int) {
                helpShown = d->findChild<QPushButton *>(u"HelpBtn1"_s)->isVisible();
                d->reject();
            });
            // The help button is only checked for visibility, never pressed, so opened should hold
            // a single page.
            password.exec();
        }
        SetHelpOpener(old);
        QCOMPARE(contact, u"13900000000"_s);
        QCOMPARE(login.size(), 20);
        QVERIFY(helpShown);
        QCOMPARE(opened, QStringList{u"OperatorEditor.htm"_s});
    }

    // "添加" never overwrites an operator that exists.
    void addRefusesExistingLogin_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::newRow("existing") << u"wang"_s;
        // Both spellings of sa must be refused, as must an ordinary existing login.
        QTest::newRow("sa") << u"sa"_s;
        QTest::newRow("SA") << u"SA"_s;
    }
    void addRefusesExistingLogin()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QFETCH(QString, loginId);
        ROperator wang;
        wang.LoginId = u"wang"_s;
        wang.Password = u"secret"_s;
        wang.Rights = u",10,"_s;
        QVERIFY(TOperatorSet::Save(wang));
        // Saved so the test can prove that sa's password stays untouched.
        const QString saPassword = stored(u"Password"_s, u"sa"_s);
        ScriptedMessages msgs;
        TOperatorsFrm frm;
        const int before = frm.ListView1()->count();
        // After the refusal the editor comes back as call 2, which cancels it.
        ModalDriver add([&](QDialog *d, int call) {
            if (call == 1) {
                typeInto(d, {loginId, u"x"_s, u"x"_s, {2013}});
                d->findChild<QPushButton *>(u"btnOk1"_s)->click();
            } else {
                d->reject();
            }
        });
        frm.Button2Click();
        QCOMPARE(msgs.count(), 1);
        // The single message names the login that was refused.
        QVERIFY(msgs.last().contains(loginId));
        QCOMPARE(frm.ListView1()->count(), before);
        QCOMPARE(stored(u"Rights"_s, u"wang"_s), u",10,"_s);
        QVERIFY(VerifyPassword(stored(u"Password"_s, u"wang"_s), u"secret"_s));
        QCOMPARE(stored(u"Password"_s, u"sa"_s), saPassword);
    }

    // Warehouse rights round-trip for every operator at once; "不限制" stores the empty text.
    void houseRights()
    {
        ZD_FRESH_SCHEMA_DB(t);
        ScriptedMessages msgs;
        QList<int> ids;
        // Two warehouses; their ids are kept in creation order for the grid lookups.
        for (const QString &name : {u"东库"_s, u"西库"_s}) {
            RHouse h = EmptyHouse();
            h.Name = name;
            QVERIFY(THouseSet::Save(h));
            ids << h.Id;
        }
        for (const QString &login : {u"li"_s, u"wang"_s}) {
            ROperator op;
            op.LoginId = login;
            QVERIFY(TOperatorSet::Save(op));
        }
        // wang starts limited, with an entry for the first warehouse.
        AppDatabase().ExecSQL(u"update operator set Houses=:H where LoginId='wang'"_s,
                              {DBParam(u"H"_s, THouseRightSet::Entry(ids[0], 2))});
        bool wangGridEnabled = false;
        {
            ModalDriver driver([&](QDialog *d, int) {
                auto *frm = static_cast<THouseRightsFrm *>(d);
                QTreeWidget *tree = frm->TreeView1();
                auto node = [tree](const QString &login) {
                    return tree->findItems(login, Qt::MatchExactly).first();
                };
                tree->setCurrentItem(node(u"li"_s));
                // li has no limit yet: the no-limit button is checked and the grid is disabled.
                QVERIFY(frm->RadioButton1()->isChecked());
                QVERIFY(!frm->StringGrid1()->isEnabled());
                frm->RadioButton2()->click();
                QTableWidget *grid = frm->StringGrid1();
                // Finds the grid row whose first cell carries the warehouse id as UserRole data,
                // or -1 if none does.
                auto rowOf = [grid](int id) {
                    for (int r = 0; r < grid->rowCount(); ++r)
                        if (grid->item(r, 0)->data(Qt::UserRole).toInt() == id)
                            return r;
                    return -1;
                };
                // Toggles column 1 for the second warehouse and column 2 for the first.
                frm->ToggleCell(rowOf(ids[1]), 1);
                frm->ToggleCell(rowOf(ids[0]), 2);
                // wang's stored limit shows his grid enabled; he is then switched back to no
                // limit.
                tree->setCurrentItem(node(u"wang"_s));
                wangGridEnabled = frm->StringGrid1()->isEnabled();
                frm->RadioButton1()->click();
                tree->setCurrentItem(node(u"li"_s)); // li's edits are still there
                // A toggled cell reads √.
                QCOMPARE(grid->item(rowOf(ids[1]), 1)->text(), u"√"_s);
                // Button1 saves every operator's pending edits together and closes the dialog.
                frm->Button1Click();
            });
            QVERIFY(THouseRightsFrm::Execute(nullptr));
        }
        QVERIFY(wangGridEnabled);
        RHouseRight li, wang;
        QVERIFY(THouseRightSet::GetRight(u"li"_s, li));
        QVERIFY(THouseRightSet::GetRight(u"wang"_s, wang));
        // li's text is both entries joined, first warehouse first.
        QCOMPARE(li.Houses, THouseRightSet::Entry(ids[0], 2) + THouseRightSet::Entry(ids[1], 1));
        // Switching wang to no limit stores the empty text.
        QCOMPARE(wang.Houses, QString());
    }

    // Limited to no warehouse is refused with a word, never stored as "no limit".
    void limitToNoHouseRefused()
    {
        ZD_FRESH_SCHEMA_DB(t);
        ScriptedMessages msgs;
        RHouse h = EmptyHouse();
        h.Name = u"东库"_s;
        QVERIFY(THouseSet::Save(h));
        ROperator op;
        op.LoginId = u"li"_s;
        QVERIFY(TOperatorSet::Save(op));
        bool stayedOpen = false, reopenedLimited = false;
        ModalDriver driver([&](QDialog *d, int call) {
            auto *frm = static_cast<THouseRightsFrm *>(d);
            // Call 1 chooses limited with no cell ticked and saves. The dialog must stay open. One
            // cell is then ticked and the second save goes through.
            if (call == 1) {
                frm->RadioButton2()->click();
                frm->Button1Click();
                stayedOpen = frm->isVisible() && frm->result() != QDialog::Accepted;
                frm->ToggleCell(0, 1);
                frm->Button1Click();
            } else {
                reopenedLimited = frm->RadioButton2()->isChecked();
                frm->reject();
            }
        });
        QVERIFY(THouseRightsFrm::Execute(nullptr));
        QVERIFY(stayedOpen);
        // The refusal message names the operator.
        QVERIFY(msgs.shown().first().contains(u"li"_s));
        RHouseRight li;
        QVERIFY(THouseRightSet::GetRight(u"li"_s, li));
        QCOMPARE(li.Houses, THouseRightSet::Entry(h.Id, 1));
        THouseRightsFrm::Execute(nullptr);
        QVERIFY(reopenedLimited);
    }

    // The new entries must agree; the dialog stays open with both emptied.
    void passwordDialog()
    {
        ScriptedMessages msgs;
        TPasswordChangerFrm frm;
        // The user id is set before exec runs.
        frm.SetUserId(u"li"_s);
        QStringList seen;
        ModalDriver driver([&](QDialog *d, int call) {
            auto *n1 = d->findChild<QLineEdit *>(u"edtNewPassword1"_s);
            auto *n2 = d->findChild<QLineEdit *>(u"edtNewPassword2"_s);
            // Call 1 accepts with different new passwords. The dialog reopens as call 2 with both
            // edits emptied, and a matching pair is accepted there.
            if (call == 1) {
                n1->setText(u"a"_s);
                n2->setText(u"b"_s);
                d->accept();
            } else if (call == 2) {
                seen << n1->text() << n2->text();
                n1->setText(u"c"_s);
                n2->setText(u"c"_s);
                d->accept();
            }
        });
        // exec returns Accepted only after the second, matching try.
        QCOMPARE(frm.exec(), int(QDialog::Accepted));
        QCOMPARE(seen, (QStringList{QString(), QString()}));
        QCOMPARE(frm.NewPasswd(), u"c"_s);
        QCOMPARE(msgs.shown(), QStringList{u"两次输入的新密码不一样,请确认并重新输入."_s});
    }
};

QTEST_MAIN(TestOperators)
#include "test_operators.moc"
