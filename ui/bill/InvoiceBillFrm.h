#pragma once

// The invoice window: its own code and number, the invoice date, a party, a handler and the
// amount as last saved, kept out of sight (a save sums the lines). Each line names a line of
// an earlier document of the party, picked from those that no invoice names yet; only the
// note is typed. A kind states how it differs (TInvoiceWindow), opens its picker, prints
// and finds.

#include "core/FormatFloat.h"
#include "core/Messages.h"
#include "core/Variants.h"
#include "ui/TzdBillGrid.h"
#include "ui/bill/DocBillFrm.h"
#include "ui/lists/LookupCombo.h"

#include <QGroupBox>
#include <QLabel>

template <class R> struct TInvoiceWindow
{
    using Line = typename TDocDef<R>::Line;

    QString party;        // "Supplier": the controls lkpSupplier1, lblSupplier1, btnSupplier1
    QString partyCaption; // 供货方
    QVariant R::*partyId;
    QString R::*partyName;
    void (TComboBox::*fillParty)();
    void (TComboBox::*pickParty)();
    int partyRow = 0;         // of rows 0 to 2; 发票代码 and 发票号码 take the other two
    bool pickHandman = false; // a "..." beside 经手
    QString partyFirst;       // what adding lines before choosing the party says
    int Line::*sourceId;      // the earlier line each line names
    // The findings of Save over the earlier lines the invoice names.
    QString (*sourceFindings)(const QList<int> &sourceLines);
};

template <class Store, class TLineSet, class Party>
class TInvoiceBillFrm : public TDocBillFrm<Store, TLineSet>
{
public:
    using R = typename Store::Bill;
    using Line = typename TDocDef<R>::Line;

protected:
    // The kind's constructor adjusts the lines and then calls InitBill.
    TInvoiceBillFrm(QWidget *owner, const QString &name, const TBillKind &kind,
                    const TInvoiceWindow<R> &window)
        : TDocBillFrm<Store, TLineSet>(owner, name, kind), m_window(window)
    {
        const QString party = window.party;
        for (int row = 0; row < 3; ++row) {
            if (row == window.partyRow) {
                m_party = this->AddCombo(QStringLiteral("lkp") + party + QStringLiteral("1"),
                                         QStringLiteral("lbl") + party + QStringLiteral("1"),
                                         window.partyCaption, row, 0);
                this->AddPickButton(QStringLiteral("btn") + party + QStringLiteral("1"), row, 2,
                                    [this] { (m_party->*m_window.pickParty)(); });
            } else if (!m_invCode) {
                m_invCode = this->AddEdit(QStringLiteral("edtInvCode1"), QStringLiteral("发票代码"),
                                          row, 0);
            } else {
                m_invNo =
                    this->AddEdit(QStringLiteral("edtInvNo1"), QStringLiteral("发票号码"), row, 0);
            }
        }
        m_handman = this->AddCombo(QStringLiteral("lkpHandman1"), QStringLiteral("lblHandman1"),
                                   QStringLiteral("经手"), 3, 0);
        if (window.pickHandman)
            this->AddPickButton(QStringLiteral("btnHandman1"), 3, 2,
                                [this] { m_handman->PickEmployee(); });
        m_total = this->AddEdit(QStringLiteral("edtTotalFund1"), QStringLiteral("发票金额"), 3, 4);
        m_total->setReadOnly(true);
        m_total->hide();
        this->LabelOf(m_total)->hide();
        // The invoice has its own numbers instead of the common one.
        this->edtUserCode1()->hide();
        this->LabelOf(this->edtUserCode1())->hide();
        for (QLabel *l : this->GroupBox1()->template findChildren<QLabel *>())
            if (l->text() == QStringLiteral("日期"))
                l->setText(QStringLiteral("开票日期"));
        (m_party->*window.fillParty)();
        m_handman->FillEmployees();
        // The picker offers the lines of the party shown, whatever changed it.
        QObject::connect(m_party, &QComboBox::currentIndexChanged, this, [this] {
            QVariant id;
            QString name;
            ReadChoice<Party>(m_party, id, name);
            followParty(VarToInt(id));
        });
    }

    // Opens the picker of the party's earlier lines.
    virtual void openPicker(int partyId) = 0;
    // The party chosen changed (0: none): an open picker follows.
    virtual void followParty(int) {}

    // A line of the picked one as a new line; false, the clerk told why, where the bill
    // takes no lines.
    bool appendSourceLine(const Line &line)
    {
        if (this->RefuseLines())
            return false;
        this->m_lineSet.Append();
        this->m_lineSet.SetLine(line);
        this->m_lineSet.Post();
        this->FocusGrid();
        return true;
    }

    void writeHeader(const R &b) override
    {
        m_party->template SelectRecord<Party>(VarToInt(b.*m_window.partyId));
        m_handman->SelectEmployee(VarToInt(b.HandmanId));
        m_invCode->setText(b.InvCode);
        m_invNo->setText(b.InvNo);
        m_total->setText(VarIsClear(b.TotalFund)
                             ? QString()
                             : FormatFloat(QStringLiteral("0.00"), b.TotalFund.toDouble()));
        this->edtNote1()->setText(b.Note);
    }
    void readHeader(R &b) const override
    {
        ReadChoice<Party>(m_party, b.*m_window.partyId, b.*m_window.partyName);
        ReadChoice<REmployee>(m_handman, b.HandmanId, b.HandmanName);
        b.InvCode = m_invCode->text();
        b.InvNo = m_invNo->text();
        b.Note = this->edtNote1()->text();
    }
    void newDefaults(R &b) const override
    {
        b.*m_window.partyId = -1;
        b.HandmanId = -1;
    }
    QList<QWidget *> requiredControls() const override { return {m_party, m_invNo, m_handman}; }
    QString lineFindings() const override
    {
        QList<int> sourceLines;
        for (const Line &l : const_cast<TLineSet &>(this->m_lineSet).AsDatas())
            sourceLines << l.*m_window.sourceId;
        return m_window.sourceFindings(sourceLines);
    }
    bool mayAddLines() override
    {
        if (m_party->currentIndex() >= 0)
            return true;
        ShowInfo(m_window.partyFirst);
        m_party->setFocus();
        return false;
    }
    void pickLines() override
    {
        QVariant id;
        QString name;
        ReadChoice<Party>(m_party, id, name);
        openPicker(VarToInt(id));
    }

    const TInvoiceWindow<R> m_window;
    TComboBox *m_party = nullptr, *m_handman = nullptr;
    TzdEdit *m_invCode = nullptr, *m_invNo = nullptr, *m_total = nullptr;
};
