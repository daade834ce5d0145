#pragma once

#include "report/ReportDoc.h"
#include "ui/FormBase.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TRep;

// The text of a field in a template: "[d0.Code]".
QString FieldExpression(const QString &dataSet, const QString &field);

// The page of the designer: the bands one below the other, each under a caption strip,
// with their objects; objects are selected, moved and resized with the mouse.
class TDesignPage : public QWidget
{
    Q_OBJECT

public:
    explicit TDesignPage(QWidget *parent = nullptr);
    void SetDoc(TReportDoc *doc);
    // Selection: a band (object -1) or an object of it; band -1 for none.
    int SelectedBand() const { return m_band; }
    int SelectedObject() const { return m_object; }
    void Select(int band, int object);

    static constexpr double Scale = 96 / 25.4; // pixels per mm
    static constexpr int CaptionHeight = 16;
    // Top of a band's body in pixels.
    int BandTop(int band) const;
    QRect ObjectRect(int band, int object) const;
    // The band whose body holds the point, and the point in mm within it; -1 for none.
    int BandAt(const QPoint &pos, QPointF *mm = nullptr) const;
    QSize sizeHint() const override;

signals:
    void selectionChanged();
    void changed();
    // A field of the tree was dropped at a point (mm) of a band.
    void fieldDropped(int band, const QPointF &at, const QString &expression);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TReportDoc *m_doc = nullptr;
    int m_band = -1;
    int m_object = -1;
    enum class Drag { None, Move, Resize } m_drag = Drag::None;
    QPoint m_pressPos;
    QRectF m_pressRect;
};

// The template designer (modal): bands and objects on the page, a property panel, the
// data sets' fields and the variables; open from a file, save to the database, save as a
// file. There is no command for a new report: templates are made in the chooser.
class TReportDesignerFrm : public QDialog, public TFormBase
{
    Q_OBJECT

public:
    explicit TReportDesignerFrm(TRep &rep, QWidget *owner = nullptr);

    TReportDoc &Doc() { return m_doc; }
    TDesignPage *Page() const { return m_page; }

    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void PreviewClick();
    void AddBand(TBandKind kind);
    void AddObject(TObjectKind kind);
    // A text object showing the field at the selected band (or the first data band).
    void AddField(const QString &dataSet, const QString &field);
    void AddFieldAt(int band, const QPointF &at, const QString &expression);
    void DeleteSelected();
    // Loads an image file into the selected picture object.
    void LoadPicture();

private:
    TRep &m_rep;
    TReportDoc m_doc;
    TDesignPage *m_page;
    QTreeWidget *m_tree;
    QComboBox *m_bandKind;
    QWidget *m_props;
    QLineEdit *m_text, *m_format, *m_condition;
    QDoubleSpinBox *m_x, *m_y, *m_w, *m_h, *m_fontSize, *m_bandHeight;
    QDoubleSpinBox *m_pageWidth, *m_pageHeight, *m_marginLeft, *m_marginTop, *m_marginRight,
        *m_marginBottom;
    QPushButton *m_picture;
    QCheckBox *m_bold, *m_frame, *m_stretch;
    QComboBox *m_align, *m_dataSet, *m_barcode;
    bool m_loading = false;

    void fillTree();
    void loadProps();
    void storeProps();
    void refresh();
    int targetBand() const;
    void commitToReport();
};
