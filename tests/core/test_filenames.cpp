/*
 * Table-driven tests for two functions of a name and its bytes, neither touching a database.
 * ShortenFileName trims a name to a width in characters and keeps the last extension when it fits.
 * FileNameForContent adds an extension matching the bytes when the name has none or one that names
 * no type. A known extension in the name stays, whatever the bytes, as do the names of zip-based
 * formats.
 */
#include "core/FileNames.h"

#include <QtTest>

using namespace Qt::StringLiterals;

class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void shorten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shortened");
        QTest::newRow("fits") << u"合同.pdf"_s << 6 << u"合同.pdf"_s;
        // .pdf takes 4 of the 8 characters, leaving ab_s for the base.
        QTest::newRow("extension kept") << u"ab_scan.pdf"_s << 8 << u"ab_s.pdf"_s;
        // Only .gz counts as the extension, so 6 minus 3 leaves dat.
        QTest::newRow("last extension kept") << u"data.tar.gz"_s << 6 << u"dat.gz"_s;
        QTest::newRow("no extension") << u"abcdefgh"_s << 5 << u"abcde"_s;
        // A leading dot belongs to the name, so .profile is cut as plain text.
        QTest::newRow("leading dot is no extension") << u".profile"_s << 4 << u".pro"_s;
        // When the extension would fill the whole width, the name is cut as plain text instead.
        QTest::newRow("extension leaves no room") << u"a.verylong"_s << 6 << u"a.very"_s;
        // A character outside the basic plane counts once and is never split.
        QTest::newRow("wide characters") << u"𠀀𠀀𠀀.txt"_s << 6 << u"𠀀𠀀.txt"_s;
        // A width of 0 means no limit.
        QTest::newRow("no limit") << u"abcdef.txt"_s << 0 << u"abcdef.txt"_s;
    }
    void shorten()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(QString, shortened);
        QCOMPARE(ShortenFileName(name, width), shortened);
    }

    // Bytes named for no type, or cut before their own, get the extension of what they are.
    void nameForContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("opened");
        const QByteArray pdf("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n");
        const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
        QTest::newRow("own extension") << u"报价.pdf"_s << pdf << u"报价.pdf"_s;
        // _s is not an extension, so .pdf is appended to the whole name.
        QTest::newRow("extension cut off") << u"报价_s"_s << pdf << u"报价_s.pdf"_s;
        // A cut extension .p names no type here, so .pdf is appended after it.
        QTest::newRow("cut to another type") << u"报价.p"_s << pdf << u"报价.p.pdf"_s;
        QTest::newRow("picture") << u"照片"_s << png << u"照片.png"_s;
        // A name ending in its dot keeps one dot before the extension it gets.
        QTest::newRow("name ending in a dot") << u"说明."_s << pdf << u"说明.pdf"_s;
        // Text content with no extension that names a type gets .txt, reusing the trailing dot.
        QTest::newRow("text named with a dot")
            << u"说明."_s << QByteArray("contract") << u"说明.txt"_s;
        QTest::newRow("text as csv") << u"清单.csv"_s << QByteArray("a,b\n1,2\n") << u"清单.csv"_s;
        QTest::newRow("name says more than text") << u"合同.doc"_s << QByteArray("contract")
                                                  << u"合同.doc"_s;
        // An extension unknown here is kept when the content is text.
        QTest::newRow("text of an extension unknown here") << u"启动.bat"_s << QByteArray("echo")
                                                           << u"启动.bat"_s;
        QTest::newRow("text without a name's type") << u"说明_s"_s << QByteArray("contract")
                                                    << u"说明_s.txt"_s;
        // Empty data matches no type, so the name stays as given.
        QTest::newRow("empty file") << u"空"_s << QByteArray() << u"空"_s;
        // Formats made of a zip that this system does not know keep their name; a name
        // without an extension still gets the container's.
        const QByteArray zip = QByteArray::fromHex("504b0304140000000800") + QByteArray(40, 0);
        QTest::newRow("invoice") << u"电子发票.ofd"_s << zip << u"电子发票.ofd"_s;
        QTest::newRow("spreadsheet") << u"报表.et"_s << zip << u"报表.et"_s;
        QTest::newRow("template") << u"模板.wpt"_s << zip << u"模板.wpt"_s;
        QTest::newRow("mind map") << u"计划.xmind"_s << zip << u"计划.xmind"_s;
        // A zip whose name has no real extension gets .zip.
        QTest::newRow("zip cut before its extension") << u"归档_s"_s << zip << u"归档_s.zip"_s;
        QTest::newRow("zip named with a dot") << u"归档."_s << zip << u"归档.zip"_s;
        QTest::newRow("office file") << u"合同.docx"_s << zip << u"合同.docx"_s;
        // A known extension is the clerk's, whatever the bytes are.
        QTest::newRow("newer document named .doc") << u"合同.doc"_s << zip << u"合同.doc"_s;
        QTest::newRow("web page named .xls")
            << u"对账单.xls"_s
            << QByteArray("<html><head><meta charset=\"utf-8\"></head><body><table><tr>"
                          "<td>1</td></tr></table></body></html>")
            << u"对账单.xls"_s;
        QTest::newRow("picture named for another") << u"照片.jpg"_s << png << u"照片.jpg"_s;
    }
    void nameForContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(QString, opened);
        QCOMPARE(FileNameForContent(name, data), opened);
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_filenames.moc"
