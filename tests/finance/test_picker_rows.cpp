// What each picker page over the documents of a party offers, read through the sets the
// pages read: the documents of the bill's party only (none when the bill names no party),
// and of a settlement only those its direction settles. Two suppliers and two clients each
// hold one document of every kind, a receipt and a sale also a return.

#include "purchasing/BuyQueries.h"
#include "purchasing/OrderQueries.h"
#include "sales/SaleQueries.h"
#include "sales/SalesQueries.h"
#include "tests/finance/PartyDocuments.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace fintest;

namespace {

// The numbers a set of kind Set offers once `read` read it.
template <class Set, class Read> QStringList readCodes(Read read)
{
    Set rows;
    read(rows);
    return offeredCodes(rows);
}

} // namespace

class TestPickerRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { zdtest::addEngineRows(); }
    void init() { loginAs(u"sa"_s); }

    void rowsOfTheBillsParty_data();
    void rowsOfTheBillsParty();
};

void TestPickerRows::rowsOfTheBillsParty_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("source"); // the kind of document it lists
    QTest::addColumn<int>("party");      // the bill's; 0: none chosen
    QTest::addColumn<int>("sign");       // the bill's direction; 0: it has none
    const std::pair<const char *, const char *> pages[] = {
        {"receipt orders", "order"},     {"order inquiries", "inquiry"},
        {"purchase invoice", "receipt"}, {"payment", "receipt"},
        {"sale orders", "sales order"},  {"sales invoice", "sale"},
        {"sales receipt", "sale"}};
    for (const auto &[page, source] : pages) {
        const bool settles = QByteArray(page) == "payment" || QByteArray(page) == "sales receipt";
        for (int party : {1, 2, 0})
            for (int sign : settles ? QList<int>{1, -1} : QList<int>{0})
                QTest::addRow("%s, party %d, direction %d", page, party, sign)
                    << QString::fromLatin1(page) << QString::fromLatin1(source) << party << sign;
    }
}

// Each page lists the documents of its source kind made out to the bill's party, and of a
// settlement those of its direction: a 收入/增加 bill the deliveries, a 退回/减少 bill the
// returns. Without a party it lists nothing.
void TestPickerRows::rowsOfTheBillsParty()
{
    QFETCH(QString, page);
    QFETCH(QString, source);
    QFETCH(int, party);
    QFETCH(int, sign);
    ZD_FRESH_SCHEMA_DB(t);
    const QList<TPartyDoc> docs = addPartyDocuments(t.db());
    const QStringList expected = partyCodes(docs, source, party, sign);

    // Each set read as its page reads it for the bill.
    QStringList offered;
    if (page == u"receipt orders"_s)
        offered = readCodes<TbuOrderProgress>([&](TbuOrderProgress &rows) {
            rows.Where().Reset();
            rows.Where().FinishedFld()->SetAsInteger(1); // open lines, as the page starts
            rows.Where().Post();
            rows.ExecuteFor(party);
        });
    else if (page == u"order inquiries"_s)
        offered = readCodes<TInquiryDetails>([&](TInquiryDetails &rows) { rows.QueryFor(party); });
    else if (page == u"purchase invoice"_s)
        offered = readCodes<TBuyDetails>([&](TBuyDetails &rows) {
            rows.Where().Edit();
            rows.Where().InvTypeFld()->SetAsInteger(1); // on no invoice
            rows.ExecuteFor(party);
        });
    else if (page == u"payment"_s)
        offered = readCodes<TBuyGathering>([&](TBuyGathering &rows) { rows.OpenFor(party, sign); });
    else if (page == u"sale orders"_s)
        offered =
            readCodes<TOrderProgress>([&](TOrderProgress &rows) { rows.ExecuteOpenFor(party); });
    else if (page == u"sales invoice"_s)
        offered = readCodes<TSaleDetails>([&](TSaleDetails &rows) { rows.QueryUninvoiced(party); });
    else if (page == u"sales receipt"_s)
        offered =
            readCodes<TSaleGathering>([&](TSaleGathering &rows) { rows.OpenFor(party, sign); });
    QCOMPARE(offered, expected);
}

QTEST_GUILESS_MAIN(TestPickerRows)
#include "test_picker_rows.moc"
