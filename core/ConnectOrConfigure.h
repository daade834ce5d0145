#pragma once

#include <QString>
#include <functional>

class TConfiger;
class TDatabase;

// Shows the connection dialog on the settings; true when the user confirmed it (the
// dialog has then saved them), false when the user gave up.
using ConfigDialogRunner = std::function<bool(TConfiger &settings)>;

// The start-up loop: connect with the settings, and while that fails (the failure box
// has been shown) let the user change them. Returns whether the database is connected.
bool ConnectOrConfigure(TDatabase &db, TConfiger &settings, const ConfigDialogRunner &runDialog);

// The box of a connection that failed, with the reason.
void ShowConnectFailed(const QString &reason);
