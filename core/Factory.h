#pragma once

#include <QDate>
#include <QDateTime>

// Class-level helpers shared by all windows.
class TFactory
{
public:
    // Fills the display settings, captions and start-up options from the database and loads
    // AppCompany.
    static void LoadSettings();
    static QDateTime ServerNow();
    static QDate ServerDate();

private:
    static void LoadFormats();
    static void LoadLabels();
};
