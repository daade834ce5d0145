#include "report/EarlierReadyReports.h"

#include <QCryptographicHash>
#include <QSet>

namespace {

// Per group, the first 16 hex digits of the SHA-1 of each layout the earlier builds stored,
// separated by spaces. Made by building each earlier state of the program that changed
// what a ready template holds and saving every template it registered.
struct TEarlierLayouts
{
    int group;
    const char *digests;
};

// clang-format off
const TEarlierLayouts kEarlier[] = {
    {1, "cbb0fab6a02e5696"},
    {5, "1b341b2dced1c60c"},
    {6, "55565422b7cac4fe"},
    {48, "7a8508b21b15f84c"},
    {55, "35288a0a0eadfdfc"},
    {57, "4674e681f777b7c9"},
    {59, "c93f83d9ee670822"},
    {64, "5ad034074dc458f2"},
    {66, "604f8f74a77265a2"},
    {1001, "838e7abe07b8dfda"},
    {1005, "1492946f560c60c2"},
    {1006, "0ddfe51d5fc71a4e"},
    {1048, "e28c4d035cdebfa6"},
    {1054, "76a20cfbef067957"},
    {1055, "d65fcfed2f987124"},
    {1060, "a67f42647549f9e2"},
    {1065, "db79ce0a6d42e1b0"},
    {1068, "8977ee84a3ae4371"},
    {1069, "73bb15adb4749b39"},
    {1070, "652da4b9bbb95af5"},
    {1072, "109c75bb372ba587"},
    {2004, "3bf0885c1734e01a 454a97c4934aa609"},
    {2005, "12bf9b96b391c278"},
    {2013, "510fc8561780c5b2"},
    {2015, "6aac12db0e5780c4"},
    {2103, "b990dbe97c2e9188"},
    {2107, "0243c601d2c435a4"},
    {2108, "86dc9055fa1a9b96 97b4fa838fcfd19e"},
    {2128, "ca371b2e20bc45c0"},
    {2130, "972a5de50e63befe"},
    {2131, "6e2d9880d0e5af0f"},
    {2200, "92cadd247afa05f4"},
    {2202, "8fdbb571dae8077d"},
    {2302, "18fd7b71202789b8"},
    {2304, "7c5dd85f851f3a09"},
    {2305, "c73e901cd46166ad"},
    {2307, "85287f0cddf403e7"},
    {2308, "52ba3837abb0cee5"},
    {2309, "32914d8211e2e6d0"},
    {2313, "6171e23ca3843069"},
    {2315, "600c1eca701b62cd"},
    {2316, "c25fb9ae2dffdd29"},
    {2317, "00b9919355e25795"},
    {2318, "bae75f04556e121c"},
    {2319, "246b56cfd439648a"},
};
// clang-format on

} // namespace

bool ShippedEarlier(int group, const QByteArray &content)
{
    static const QSet<QByteArray> known = [] {
        QSet<QByteArray> s;
        for (const TEarlierLayouts &l : kEarlier)
            for (const QByteArray &digest : QByteArray(l.digests).split(' '))
                s.insert(QByteArray::number(l.group) + ':' + digest);
        return s;
    }();
    const QByteArray digest =
        QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(16);
    return known.contains(QByteArray::number(group) + ':' + digest);
}
