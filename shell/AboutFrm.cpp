/*
 * Builds the "关于..." box as a two-column grid of caption and value labels. The values come from
 * the product texts, the program's folder and the data source of the application database. Mail
 * and web labels open through the desktop's handler, and the folder label opens the folder. The
 * box is modal and lives only for the call of Execute.
 */
#include "shell/AboutFrm.h"

#include "core/AppPaths.h"
#include "core/Company.h"
#include "core/Database.h"
#include "shell/ProductTexts.h"
#include "ui/DesktopOpen.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace {

QLabel *value(const char *name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    // Values can be selected and copied with the mouse, but they are not links.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A label that opens its target with the desktop's handler.
QLabel *link(const char *name, const QString &text, const QUrl &target)
{
    auto *l = new QLabel;
    l->setObjectName(QLatin1String(name));
    // With no text or an invalid target the label stays empty, and nothing is connected to it.
    if (!text.isEmpty() && target.isValid()) {
        l->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(QString::fromUtf8(target.toEncoded()).toHtmlEscaped(), text.toHtmlEscaped()));
        l->setCursor(Qt::PointingHandCursor);
        // The href that linkActivated passes is ignored; the captured target is opened as it is.
        QObject::connect(l, &QLabel::linkActivated, l, [target] { OpenWithDesktop(target); });
    }
    return l;
}

QUrl mailUrl(const QString &address, const QString &subject)
{
    // The subject goes in as a query item, so it is percent-encoded in the URL.
    QUrl url(QStringLiteral("mailto:") + address);
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), subject);
    url.setQuery(q);
    return url;
}

QString programDir()
{
    return QFileInfo(AppPaths::ProgramFilePath()).absolutePath();
}

} // namespace

TaboutFrm::TaboutFrm(QWidget *owner) : QDialog(owner), TFormBase(this)
{
    setObjectName(QStringLiteral("aboutFrm"));
    setWindowTitle(QStringLiteral("关于..."));
    const TProductTexts &t = ProductTexts();
    auto *layout = new QGridLayout(this);
    int row = 0;
    auto add = [&](const QString &caption, QWidget *w) {
        layout->addWidget(new QLabel(caption), row, 0);
        // row advances after each pair, so the buttons land on the row below the last value.
        layout->addWidget(w, row++, 1);
    };
    add(QStringLiteral("产品名称:"), value("LblProductName1", t.ProductName));
    add(QStringLiteral("产品版本:"),
        value("LblVersion1", QStringLiteral("%1 %2").arg(t.Edition, t.BuildText)));
    add(QStringLiteral("产品代码:"), value("LblProductCode1", t.ProductCode));
    auto *exePath = value("lblExePath1", programDir());
    exePath->setCursor(Qt::PointingHandCursor);
    add(QStringLiteral("安装路径:"), exePath);
    add(QStringLiteral("数据地址:"), value("lblDatabase1", AppDatabase().DataSource()));
    add(QStringLiteral("技术支持:"),
        link("lblSupport1", t.SupportMail, mailUrl(t.SupportMail, QStringLiteral("关于技术问题"))));
    add(QStringLiteral("购买咨询:"),
        link("lblSales1", t.SalesMail, mailUrl(t.SalesMail, QStringLiteral("关于销售"))));
    add(QStringLiteral("官方网站:"), link("lblWebSite1", t.WebSite, QUrl(t.WebSite)));
    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("OkBtn1"));
    auto *user = new QPushButton(QStringLiteral("用户信息"));
    user->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(user, row, 0);
    layout->addWidget(ok, row, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(user, &QPushButton::clicked, this, &TaboutFrm::Button1Click);
    // Enter closes the box: 确定 is the default and has the focus, 用户信息 is only clicked.
    user->setAutoDefault(false);
    ok->setDefault(true);
    setTabOrder(ok, user);
    ok->setFocus();
    connect(exePath, &QLabel::linkActivated, this, &TaboutFrm::lblExePath1Click);
    // The href "dir" is never read: lblExePath1Click opens programDir itself.
    exePath->setText(QStringLiteral("<a href=\"dir\">%1</a>").arg(programDir().toHtmlEscaped()));
    // This replaces the selectable flag that value set, so the path can be clicked but no longer
    // selected.
    exePath->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
}

void TaboutFrm::lblExePath1Click()
{
    OpenWithDesktop(QUrl::fromLocalFile(programDir()));
}

void TaboutFrm::Button1Click()
{
    AppCompany().Edit(true);
}

void TaboutFrm::Execute(QWidget *owner)
{
    // On the stack: the box is destroyed as soon as exec returns.
    TaboutFrm frm(owner);
    frm.exec();
}
