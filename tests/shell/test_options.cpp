/*
 * Checks the options dialog, run through TOptionEdtFrm::Execute with a ModalDriver callback that
 * edits its controls and then accepts or rejects. Each row runs for every engine from
 * addEngineRows, as sa, on a fresh schema database, and cleanup resets the operator and stored key
 * values.
 */
#include "core/DisplaySettings.h"
#include "core/KeyValue.h"
#include "core/Labels.h"
#include "core/Operator.h"
#include "core/PickList.h"
#include "shell/admin/OptionEdtFrm.h"
#include "tests/shell/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestDb.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace zdtest;
using namespace Qt::StringLiterals;

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { addEngineRows(); }
    void init() { CurrentOperator().LoginId = u"sa"_s; }
    void cleanup()
    {
        ResetCurrentOperator();
        ResetAppKeyValue2();
    }

    // OK stores pick lists, decimals, flags and captions, and the display settings follow
    // at once; cancel writes nothing.
    void saveAndCancel_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("ok") << true;
        QTest::newRow("cancel") << false;
    }
    void saveAndCancel()
    {
        ZD_FRESH_SCHEMA_DB(t);
        QFETCH(bool, ok);
        ScriptedMessages msgs;
        ResetAppKeyValue2();
        // Taken before the dialog runs, so the cancel row can prove nothing changed.
        const QString oldCaption = TLabels().GetLabel(u"WareS01"_s);
        const QString oldUnits = TPickList::GetList(0);
        ModalDriver driver([&](QDialog *d, int) {
            d->findChild<QSpinBox *>(u"Edit1"_s)->setValue(3);
            d->findChild<QCheckBox *>(u"cbAllowRepeat1"_s)->setChecked(true);
            auto *lists = d->findChild<QListWidget *>(u"ListBox1"_s);
            auto *memo = d->findChild<QPlainTextEdit *>(u"Memo1"_s);
            memo->setPlainText(u"箱\n盒"_s);
            // Switching to list 1 keeps list 0's text; the next text belongs to list 1, as the
            // checks below confirm.
            lists->setCurrentRow(1);
            memo->setPlainText(u"★"_s);
            auto *tree = d->findChild<QTreeWidget *>(u"TreeView1"_s);
            auto *labels = d->findChild<QTableWidget *>(u"ValueListEditor1"_s);
            labels->item(0, 1)->setText(u"速查"_s);
            tree->setCurrentItem(tree->topLevelItem(1));
            // Moving to another node and back proves the edited caption survives the node change.
            tree->setCurrentItem(tree->topLevelItem(0));
            QCOMPARE(labels->item(0, 1)->text(), u"速查"_s);
            if (ok)
                d->accept();
            else
                d->reject();
        });
        QCOMPARE(TOptionEdtFrm::Execute(nullptr), ok);
        // Neither OK nor cancel may raise any message.
        QCOMPARE(msgs.count(), 0);
        ResetAppKeyValue2();
        if (ok) {
            // Edit1 set to 3 yields the format 0.000, and LblWareS01 already shows the new
            // caption, so the display settings follow without reopening anything.
            QCOMPARE(QtyFormat, u"0.000"_s);
            QCOMPARE(LblWareS01, u"速查"_s);
            QCOMPARE(TPickList::GetList(0), u"箱\n盒"_s);
            QCOMPARE(TPickList::GetList(1), u"★"_s);
            QVERIFY(AppKeyValue2().GetBool(2040));
        } else {
            QCOMPARE(TLabels().GetLabel(u"WareS01"_s), oldCaption);
            QCOMPARE(TPickList::GetList(0), oldUnits);
            QVERIFY(!AppKeyValue2().GetBool(2040));
        }
    }
};

QTEST_MAIN(TestOptions)
#include "test_options.moc"
