/*
 * Drives the company-information dialog and four other dialogs through ModalDriver, which calls
 * back with each modal dialog as it runs. The tests cover three things: edited fields are stored
 * and shown again; read-only mode keeps OK disabled and writes nothing; and keys typed at once
 * replace the text of the dialog's first text field. Each test runs once per database engine row.
 */
#include "core/AppSettings.h"
#include "core/Company.h"
#include "shell/BackupFrm.h"
#include "shell/CompanyInfoFrm.h"
#include "shell/FeedbackFrm.h"
#include "shell/admin/OptionEdtFrm.h"
#include "shell/admin/SupplierEditorFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"
#include "tests/support/XInput.h"
#include "ui/TzdEdit.h"
#include "ui/TzdMemo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestCompanyInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void initTestCase() { InstallCompanyDialog(); }
    // Settings are reset before each test so no test sees values left by another.
    void init() { ResetAppSettings(); }

    void editAndReload()
    {
        ZD_FRESH_SCHEMA_DB(t);
        AppCompany().Load();
        // The empty third line checks that blank lines inside the profile survive the round trip.
        const QString profile = QStringLiteral("第一行\n第二行\n\n第四行");
        zdtest::ScriptedMessages messages;
        {
            zdtest::ModalDriver driver([&](QDialog *dialog, int) {
                auto *frm = qobject_cast<TCompanyInfoFrm *>(dialog);
                QVERIFY(frm);
                QCOMPARE(frm->windowTitle(), QStringLiteral("公司信息"));
                // OK is enabled here because Edit(false) opens the dialog for editing; readOnly
                // opens it with Edit(true) and expects it disabled.
                QVERIFY(frm->OkBtn1()->isEnabled());
                auto edit = [frm](const char *name, const QString &text) {
                    frm->findChild<TzdEdit *>(QLatin1String(name))->setText(text);
                };
                edit("EdtCompany1", QStringLiteral("泽达商贸有限公司"));
                edit("EdtLawMan1", QStringLiteral("张三"));
                edit("EdtTel1", QStringLiteral("010-1234"));
                edit("EdtAddress1", QStringLiteral("北京"));
                edit("edtZip1", QStringLiteral("100000"));
                edit("EdtFax1", QStringLiteral("010-5678"));
                frm->findChild<TzdMemo *>(QStringLiteral("MemIntrol1"))->setPlainText(profile);
                frm->OkBtn1()->click();
            });
            AppCompany().Edit(false);
            QCOMPARE(driver.names(), QStringList{"CompanyInfoFrm"});
        }
        // Resetting before Load makes the checks below read what was stored, not what the dialog
        // left in memory.
        ResetAppSettings();
        AppCompany().Load();
        const TCompany &c = AppCompany();
        QCOMPARE(c.CompanyName, QStringLiteral("泽达商贸有限公司"));
        QCOMPARE(c.Manager, QStringLiteral("张三"));
        QCOMPARE(c.Tel, QStringLiteral("010-1234"));
        QCOMPARE(c.Fax, QStringLiteral("010-5678"));
        QCOMPARE(c.Address, QStringLiteral("北京"));
        QCOMPARE(c.Zip, QStringLiteral("100000"));
        QCOMPARE(c.Profile, profile);
        QVERIFY(c.NameEntered());
        // The dialog shows what is stored.
        zdtest::ModalDriver shown([&](QDialog *dialog, int) {
            auto *f = qobject_cast<TCompanyInfoFrm *>(dialog);
            QCOMPARE(f->CompanyName(), c.CompanyName);
            QCOMPARE(f->Lawman(), c.Manager);
            QCOMPARE(f->Profile(), profile);
            dialog->reject();
        });
        AppCompany().Edit(false);
        QCOMPARE(shown.names().size(), 1);
        // Neither dialog may have raised a message box.
        QCOMPARE(messages.count(), 0);
    }

    void typedAtOnceLandsInTheFirstField_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("typed");
        QTest::newRow("company") << u"company"_s << u"EdtCompany1"_s << u"12"_s;
        QTest::newRow("feedback") << u"feedback"_s << u"MmNote1"_s << u"12"_s;
        // Its first fields only show the ware: the price is the first typed.
        QTest::newRow("supplier's ware") << u"suppware"_s << u"Edit7"_s << u"12"_s;
        // A tab bar and fixed lists come before the batch caption.
        QTest::newRow("options") << u"options"_s << u"edtBatchNo1"_s << u"Z9"_s;
        // The schedule's radio buttons come before the folder.
        QTest::newRow("backup") << u"backup"_s << u"edtBackDir1"_s << u"Z9"_s;
    }

    // A dialog opens with the keyboard in its first field that takes text, its text
    // selected: what a clerk types at once lands there (through the X server under a window
    // manager) in place of what it held.
    void typedAtOnceLandsInTheFirstField()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, first);
        QFETCH(QString, typed);
        ZD_FRESH_SCHEMA_DB(t);
        // An empty list of missing X input pieces means keys can go through the X server;
        // otherwise they are sent straight to whichever widget has the focus.
        const bool keyboard = zdtest::xInputMissing().isEmpty();
        std::unique_ptr<QDialog> frm;
        if (dialog == u"company"_s)
            frm = std::make_unique<TCompanyInfoFrm>(nullptr);
        else if (dialog == u"feedback"_s)
            frm = std::make_unique<TFeedbackFrm>(nullptr);
        else if (dialog == u"options"_s)
            frm = std::make_unique<TOptionEdtFrm>(nullptr);
        else if (dialog == u"backup"_s)
            frm = std::make_unique<TFrmBackup>(nullptr);
        else
            frm = std::make_unique<TSuppwareEditFrm>(nullptr);
        QWidget *field = frm->findChild<QWidget *>(first);
        QVERIFY(field);
        const auto text = [field] {
            if (auto *memo = qobject_cast<QPlainTextEdit *>(field))
                return memo->toPlainText();
            // Any field that is not a plain-text memo is taken to be a line edit.
            return static_cast<QLineEdit *>(field)->text();
        };
        QString landed;
        QString focused;
        zdtest::ModalDriver driver([&](QDialog *d, int) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            if (keyboard)
                QVERIFY(zdtest::xType(typed));
            else if (QApplication::focusWidget())
                QTest::keyClicks(QApplication::focusWidget(), typed);
            // Equality with the typed text alone shows the field's earlier text was selected and
            // replaced, not added to.
            QTRY_COMPARE_WITH_TIMEOUT(text(), typed, 60000);
            landed = text();
            // The focused field's name is recorded inside the callback, while the dialog is still
            // open, and compared after exec returns.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QString();
            d->reject();
        }, 1);
        frm->exec();
        QCOMPARE(focused, first);
        QCOMPARE(landed, typed);
    }

    // Read-only: OK cannot be pressed, Cancel closes, nothing is written.
    void readOnly()
    {
        ZD_FRESH_SCHEMA_DB(t);
        AppCompany().Load();
        const QString before = AppCompany().CompanyName;
        // Clicking a disabled button does nothing, so the first call leaves the dialog open and
        // the driver runs a second time, which cancels.
        zdtest::ModalDriver driver([](QDialog *dialog, int call) {
            auto *frm = qobject_cast<TCompanyInfoFrm *>(dialog);
            QVERIFY(!frm->OkBtn1()->isEnabled());
            if (call == 1) {
                frm->SetCompanyName(QStringLiteral("改过的名字"));
                frm->OkBtn1()->click();
                return;
            }
            frm->CancelBtn1()->click();
        });
        AppCompany().Edit(true);
        // Two calls show the dialog outlived the OK click.
        QCOMPARE(driver.calls(), 2);
        ResetAppSettings();
        AppCompany().Load();
        QCOMPARE(AppCompany().CompanyName, before);
    }
};

QTEST_MAIN(TestCompanyInfo)
#include "test_companyinfo.moc"
