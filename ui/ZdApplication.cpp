#include "ui/ZdApplication.h"

#include "core/Errors.h"
#include "core/Heap.h"
#include "core/Messages.h"
#include "ui/FileDialogColumns.h"
#include "ui/ListWheel.h"
#include "ui/WindowStacking.h"

#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace {

void defaultReporter(const QString &, const QString &message)
{
    ShowInfo(message);
}

ErrorReporter &reporter()
{
    static ErrorReporter r = defaultReporter;
    return r;
}

QString className(const std::type_info &type)
{
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString result = QString::fromUtf8(status == 0 && name ? name : type.name());
    std::free(name);
    return result;
}

void report(const QString &exceptionClass, const QString &message)
{
    try {
        reporter()(exceptionClass, message);
    } catch (...) {
        // A failing reporter must not take the event loop down with it.
    }
}

} // namespace

ZdApplication::ZdApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    KeepFreedMemoryForReuse();
    LoadQtChinese();
    InstallWindowStacking();
    InstallListWheel();
}

namespace {

// The few of Qt's texts its Chinese catalogue lacks: the kinds of entries in the file
// dialogs' lists.
class TMissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 &&
            qstrcmp(context, "QFileSystemModel") != 0)
            return {};
        static const QHash<QByteArray, QString> texts{
            {"Folder", u"文件夹"_s},     {"File Folder", u"文件夹"_s}, {"Drive", u"驱动器"_s},
            {"Shortcut", u"快捷方式"_s}, {"Alias", u"快捷方式"_s},     {"Unknown", u"未知"_s},
            {"File", u"文件"_s}};
        return texts.value(QByteArray(source));
    }
};

} // namespace

bool ZdApplication::LoadQtChinese()
{
    // Dates, numbers and names of days in the file dialogs and calendars as in China.
    // Figures keep their plain form (no group separators), as the program writes them.
    QLocale chinese(QLocale::Chinese, QLocale::China);
    chinese.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(chinese);
    // The file dialogs are Qt's own, not the desktop's, which would speak the system's
    // language; their dates follow the program's locale.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    InstallFileDialogColumns();
    static TMissingQtTexts *missing = nullptr;
    if (!missing) {
        missing = new TMissingQtTexts(qApp);
        QCoreApplication::installTranslator(missing);
    }
    // Qt's own texts (file dialogs, standard buttons, context menus of the edits).
    auto *translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

bool ZdApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

ErrorReporter ZdApplication::SetErrorReporter(ErrorReporter r)
{
    ErrorReporter old = reporter();
    reporter() = r ? std::move(r) : ErrorReporter(defaultReporter);
    return old;
}

void ZdApplication::ReportCurrentException()
{
    try {
        throw;
    } catch (const EAbort &) {
    } catch (const ERefused &e) {
        // Told in plain words: no fault of the program to report.
        ShowInfo(e.message());
    } catch (const EDatabaseError &e) {
        report(className(typeid(e)), e.message());
    } catch (const std::exception &e) {
        report(className(typeid(e)), QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("unknown"), QStringLiteral("unknown exception"));
    }
}
