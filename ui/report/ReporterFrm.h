#pragma once

#include "ui/FormBase.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QToolBar;
class QAction;
class TRep;

// Where the chooser goes: near the cursor, or centred when it would not fit there.
QPoint ReporterPlacement(const QPoint &cursor, const QSize &window, const QSize &screen);

// The template chooser of one report group: preview, and with the design right new,
// delete, rename and design.
class TReporterFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TReporterFrm(QWidget *owner = nullptr);

    int GroupId() const { return m_groupId; }
    void SetGroupId(int groupId);
    bool CanDesign() const { return m_canDesign; }
    void SetCanDesign(bool canDesign);
    TRep *Reper() const { return m_rep; }
    void SetReper(TRep *rep) { m_rep = rep; }

    void FillList();
    bool GetSelected(QString &title, int &id);

    void Button4Click();
    void tbNew1Click();
    void tbDelete1Click();
    void tbRename1Click();
    void tbDesign1Click();

    // The text prompt (caption, prompt, value in and out); false on cancel. Tests replace it.
    using TInputQuery = std::function<bool(const QString &, const QString &, QString &)>;
    static TInputQuery &InputQuery();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_groupId = 0;
    bool m_canDesign = true;
    TRep *m_rep = nullptr;
    QListWidget *m_list;
    QPushButton *m_preview;
    QAction *m_new, *m_delete, *m_rename, *m_design;
};
