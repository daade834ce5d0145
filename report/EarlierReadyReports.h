#pragma once

#include <QByteArray>

// Whether `content` is a layout that a build from before the record of what was shipped
// (table readyreport) put in databases as the ready template of `group`: such a template is
// the program's, not one the company designed.
bool ShippedEarlier(int group, const QByteArray &content);
