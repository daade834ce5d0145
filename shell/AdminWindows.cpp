/*
 * Connects the facade's window identifiers to the dialogs that open them. It also fills the main
 * window's hooks with this layer's lunar date, tool links and automatic backup.
 */
#include "shell/AdminWindows.h"

#include "core/Backup.h"
#include "core/Database.h"
#include "core/Errors.h"
#include "core/LunarCalendar.h"
#include "core/Messages.h"
#include "core/ToolLink.h"
#include "shell/AboutFrm.h"
#include "shell/BackupFrm.h"
#include "shell/ClearDataFrm.h"
#include "shell/FeedbackFrm.h"
#include "shell/ShellHooks.h"
#include "shell/TipsFrm.h"
#include "shell/ToolsFrm.h"
#include "shell/UpgradeFrm.h"
#include "shell/WelcomeFrm.h"
#include "shell/mainCkFrm.h"
#include "ui/Mall.h"

void RegisterAdminWindows()
{
    // Wraps a plain function of the owner into an opener that ignores the rest of the request and
    // reports success every time.
    auto opener = [](TMallWindow w, void (*open)(QWidget *)) {
        Tmall::RegisterWindowOpener(w, [open](const TOpenRequest &r) {
            open(r.owner);
            return true;
        });
    };
    // A lambda, because EditBackupSettings returns bool and so does not fit void(*)(QWidget *).
    opener(TMallWindow::Backup, [](QWidget *owner) { TFrmBackup::EditBackupSettings(owner); });
    opener(TMallWindow::ClearData, &TClearDataFrm::Execute);
    opener(TMallWindow::Upgrade, &TDBUpgradeFrm::ShowUpgrade);
    opener(TMallWindow::Tools, &TToolsFrm::Execute);
    opener(TMallWindow::Welcome, &TWelcomeFrm::Execute);
    opener(TMallWindow::Tips,
           [](QWidget *owner) { TTipsFrm::Execute(owner, TmainCkFrm::DailyTips()); });
    opener(TMallWindow::About, &TaboutFrm::Execute);
    opener(TMallWindow::Feedback, &TFeedbackFrm::Execute);

    TShellHooks &hooks = ShellHooks();
    hooks.lunarText = [](const QDate &today) { return LunarLine(today); };
    hooks.toolLinks = [] {
        QList<TToolLinkItem> items;
        // Each stored link becomes a tool link item with its id, title and note.
        for (const TLink &l : TLink::LoadAll())
            items << TToolLinkItem{l.Id, l.Title, l.Note};
        return items;
    };
    hooks.runToolLink = [](int id, QWidget *) { RunToolLink(id); };
    hooks.autoBackup = [] {
        try {
            AutoBackup(AppDatabase(), QDate::currentDate());
        } catch (const EDatabaseError &e) {
            // A database error in the automatic backup is shown as a message instead of leaving
            // the hook; other exceptions pass through.
            ShowInfo(e.message());
        }
    };
}
