/*
 * Routes an exception in flight to one replaceable reporter. HandleCurrentException rethrows it
 * and sorts it by type, then hands a class name and a message to deliver. deliver calls the
 * installed handler, or writes a line to standard error when none is installed. The handler lives
 * in a function-local static, so installing and reporting share it from the first call.
 */
#include "ui/ExceptionHook.h"

#include "core/Errors.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

TExceptionHandler &handler()
{
    static TExceptionHandler h;
    return h;
}

void deliver(const QString &className, const QString &message)
{
    if (handler())
        handler()(className, message);
    else
        std::fprintf(stderr, "[exception] %s: %s\n", qPrintable(className), qPrintable(message));
}

} // namespace

TExceptionHandler SetExceptionHandler(TExceptionHandler h)
{
    TExceptionHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

QString ExceptionClassName(const std::exception &e)
{
    const char *mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free, and returns null on failure; the
    // mangled name is shown whenever status is not zero.
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

QString ExceptionMessage(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const EDatabaseError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

void HandleCurrentException() noexcept
{
    // The outer try keeps the function noexcept when the handler itself throws.
    try {
        try {
            throw;
        } catch (const EAbort &) {
            // the user was already told why
        } catch (const std::exception &e) {
            deliver(ExceptionClassName(e), ExceptionMessage(e));
        } catch (...) {
            deliver(QStringLiteral("unknown"), QStringLiteral("未知异常"));
        }
    } catch (...) {
        // the reporter itself failed: nothing more can be shown
    }
}
