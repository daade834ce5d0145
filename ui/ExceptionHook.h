#pragma once

#include <QString>
#include <exception>
#include <functional>

// The one place every unexpected exception of an event handler ends. The application's
// event dispatch (notify) catches what escapes a handler and calls
// HandleCurrentException() from its catch block; the silent abort (EAbort) stops there,
// everything else goes to the installed handler (the shared data module's reporter).
using TExceptionHandler = std::function<void(const QString &className, const QString &message)>;

// Installs the handler; returns the previous one. Empty: a line on standard error.
TExceptionHandler SetExceptionHandler(TExceptionHandler handler);

// To be called inside a catch block: passes the exception in flight on. Never throws.
void HandleCurrentException() noexcept;

// The class name and the message of an exception, as the error report shows them.
QString ExceptionClassName(const std::exception &e);
QString ExceptionMessage(const std::exception &e);
