#pragma once

#include <QStringList>
#include <memory>

class TPubFrm;
class TSplashFrm;
class TmainCkFrm;
class Tmall;
class ZdApplication;

// The start-up of zdstore up to the message loop. It owns what lives as long as the
// program: the facade, the shared data module and the main window.
class TStartup
{
public:
    explicit TStartup(const QStringList &arguments);
    ~TStartup();
    TStartup(const TStartup &) = delete;
    TStartup &operator=(const TStartup &) = delete;

    // Connects, loads the settings, makes the shared module and the main window, logs in,
    // shows the main window and runs the facade's post-login step. nullptr when the
    // program ends instead: the user gave up connecting or logging in.
    TmainCkFrm *Run();

    TmainCkFrm *MainWindow() const { return m_main.get(); }
    Tmall *Mall() const { return m_mall.get(); }
    // The texts the splash window showed, in order.
    QStringList SplashHints() const { return m_hints; }

private:
    void hint(const QString &text);

    QStringList m_arguments;
    QStringList m_hints;
    std::unique_ptr<Tmall> m_mall;
    std::unique_ptr<TSplashFrm> m_splash;
    std::unique_ptr<TPubFrm> m_pubFrm;
    std::unique_ptr<TmainCkFrm> m_main;
};

// The whole program: start-up, then the message loop until the main window closes.
int RunZdstore(ZdApplication &app);
