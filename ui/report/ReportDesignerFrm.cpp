/*
 * A modal report layout editor. TDesignPage draws the document's bands stacked vertically, each
 * under a caption strip, and renders their objects with the report painter. It lets the mouse
 * select, move and resize objects and drop fields onto bands. TReportDesignerFrm surrounds the
 * page with a tool bar, a tree of data-set fields and a property panel. Page signals reload the
 * panel, and panel edits write back into the selected object, band or page settings. Positions are
 * kept in millimetres and converted to pixels with Scale; edits reach the TRep only through
 * commitToReport, which open, save and preview call first.
 */
#include "ui/report/ReportDesignerFrm.h"

#include "core/ChosenPath.h"
#include "report/Rep.h"
#include "report/ReportPainter.h"
#include "ui/report/ReportBar.h"
#include "ui/report/ReportPreviewFrm.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kHandle = 6;    // pixels of the resize corner
constexpr double kSnap = 0.5; // mm

// Rounds to the nearest half millimetre: 3.26 mm gives qRound(6.52) = 7, so 3.5 mm.
double snap(double mm)
{
    return qRound(mm / kSnap) * kSnap;
}

} // namespace

// The field tree: a dragged field carries its expression as text.
class TFieldTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Only field items, whose parent is a data-set item, can be dragged; a top-level item yields
    // no data and so no drag. The text, such as [d0.Code], is built from the parent's name and the
    // field name stored under Qt::UserRole.
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty() || !items.first()->parent())
            return nullptr;
        auto *data = new QMimeData;
        data->setText(FieldExpression(items.first()->parent()->text(0),
                                      items.first()->data(0, Qt::UserRole).toString()));
        return data;
    }
};

QString FieldExpression(const QString &dataSet, const QString &field)
{
    return u"[%1.%2]"_s.arg(dataSet, field);
}

TDesignPage::TDesignPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"DesignPage"_s);
    // Drops are accepted so fields can come from the tree. With mouse tracking on, moves without a
    // button also arrive, and mouseMoveEvent discards them while no drag is running.
    setAcceptDrops(true);
    setMouseTracking(true);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void TDesignPage::SetDoc(TReportDoc *doc)
{
    m_doc = doc;
    // Old band and object indices may not fit the new document, so the selection is cleared.
    // Callers that want a selection call Select afterwards.
    m_band = m_object = -1;
    resize(sizeHint());
    update();
}

QSize TDesignPage::sizeHint() const
{
    if (!m_doc)
        return {400, 300};
    // The height is BandTop of one past the last band, which is every band with its caption plus
    // one more caption height, with 40 pixels added below.
    return QSize(qCeil(m_doc->pageWidth * Scale), BandTop(int(m_doc->bands.size())) + 40);
}

int TDesignPage::BandTop(int band) const
{
    int y = 0;
    // Gives the pixel top of a band's content. Every earlier band adds its caption and its height
    // times Scale rounded up, and the band's own caption comes last. Band 2's top is therefore
    // 3·CaptionHeight + ⌈h0·Scale⌉ + ⌈h1·Scale⌉.
    for (int i = 0; i < band && i < m_doc->bands.size(); ++i)
        y += CaptionHeight + qCeil(m_doc->bands[i].height * Scale);
    return y + CaptionHeight;
}

QRect TDesignPage::ObjectRect(int band, int object) const
{
    const QRectF r = m_doc->bands[band].objects[object].rect;
    const double left = m_doc->marginLeft * Scale;
    // Object coordinates are millimetres inside the band, measured from the left margin. The
    // height is kept at least one pixel so zero-height lines still have a rectangle to hit and
    // outline.
    return QRectF(left + r.x() * Scale, BandTop(band) + r.y() * Scale, r.width() * Scale,
                  qMax(r.height() * Scale, 1.0))
        .toRect();
}

void TDesignPage::Select(int band, int object)
{
    m_band = band;
    m_object = object;
    update();
    // The designer reloads its property panel on this signal.
    emit selectionChanged();
}

void TDesignPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_doc)
        return;
    const int width = qCeil(m_doc->pageWidth * Scale);
    for (int b = 0; b < m_doc->bands.size(); ++b) {
        const TReportBand &band = m_doc->bands[b];
        const int top = BandTop(b);
        const QRect caption(0, top - CaptionHeight, width, CaptionHeight);
        // The caption is highlighted only when the band itself, not one of its objects, is
        // selected.
        p.fillRect(caption, b == m_band && m_object < 0 ? QColor(0x9c, 0xc3, 0xe6)
                                                        : QColor(0xdd, 0xdd, 0xdd));
        QString text = BandCaption(band.kind) + u"  "_s + band.name;
        if (!band.dataSet.isEmpty())
            text += u"  ["_s + band.dataSet + u"]"_s;
        p.setPen(Qt::black);
        p.drawText(caption.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        // The objects, drawn by the report painter with their texts as written.
        TReportPage page;
        page.size = QSizeF(m_doc->pageWidth, band.height);
        for (const TReportObject &o : band.objects) {
            // Each object becomes a page primitive; this relies on TObjectKind and TPagePrim::Kind
            // sharing their numbering. A picture with no image data is drawn as framed placeholder
            // text instead.
            TPagePrim prim;
            prim.kind = TPagePrim::Kind(int(o.kind));
            // The primitive is shifted by the left margin because the page spans the full page
            // width.
            prim.rect = o.rect.translated(m_doc->marginLeft, 0);
            prim.text = o.kind == TObjectKind::Picture && o.picture.isEmpty() ? u"图片"_s : o.text;
            prim.font = o.font;
            prim.align = o.align;
            prim.frame = o.frame || o.kind == TObjectKind::Picture;
            prim.wordWrap = o.wordWrap;
            prim.breakWords = o.breakWords;
            prim.lineWidth = o.lineWidth;
            prim.picture = o.picture;
            prim.barcodeType = o.barcodeType;
            if (o.kind == TObjectKind::Picture && o.picture.isEmpty())
                prim.kind = TPagePrim::Text;
            page.prims << prim;
        }
        p.save();
        // Painting is clipped to the band's content so oversized objects do not paint over the
        // next caption.
        p.setClipRect(QRect(0, top, width, qCeil(band.height * Scale)));
        PaintReportPage(p, page, 96, 96, QPointF(0, top));
        p.restore();
        // Dashed guides mark the band's bottom edge and the left and right margins.
        p.setPen(QPen(Qt::lightGray, 1, Qt::DashLine));
        const int bottom = top + qCeil(band.height * Scale);
        p.drawLine(0, bottom - 1, width, bottom - 1);
        const int left = qRound(m_doc->marginLeft * Scale);
        const int right = qRound((m_doc->pageWidth - m_doc->marginRight) * Scale);
        p.drawLine(left, top, left, bottom);
        p.drawLine(right, top, right, bottom);
    }
    if (m_band >= 0 && m_object >= 0) {
        const QRect r = ObjectRect(m_band, m_object);
        p.setPen(QPen(Qt::blue, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // The filled square at the bottom-right is the resize corner that mousePressEvent looks
        // for.
        p.fillRect(QRect(r.bottomRight() - QPoint(kHandle, kHandle), QSize(kHandle, kHandle)),
                   Qt::blue);
    }
}

void TDesignPage::mousePressEvent(QMouseEvent *event)
{
    if (!m_doc)
        return;
    const QPoint pos = event->position().toPoint();
    m_drag = Drag::None;
    // Objects are tested from the last band and the last object backwards, so the one painted on
    // top wins. The rectangle is widened by 2 pixels so thin lines can be picked.
    for (int b = int(m_doc->bands.size()) - 1; b >= 0; --b) {
        for (int o = int(m_doc->bands[b].objects.size()) - 1; o >= 0; --o) {
            const QRect r = ObjectRect(b, o).adjusted(-2, -2, 2, 2);
            if (!r.contains(pos))
                continue;
            Select(b, o);
            const QPoint corner = ObjectRect(b, o).bottomRight();
            // A press within a Manhattan distance of 2·kHandle = 12 pixels of the corner resizes
            // the object; a press anywhere else moves it. The press point and the rectangle in mm
            // are kept so each move applies its delta to the original rectangle.
            m_drag = (corner - pos).manhattanLength() <= kHandle * 2 ? Drag::Resize : Drag::Move;
            m_pressPos = pos;
            m_pressRect = m_doc->bands[b].objects[o].rect;
            return;
        }
    }
    // A press on a band's caption or content selects the band. A press anywhere else clears the
    // selection, which makes the panel offer the page settings.
    for (int b = 0; b < m_doc->bands.size(); ++b) {
        const int top = BandTop(b);
        if (pos.y() >= top - CaptionHeight &&
            pos.y() < top + qCeil(m_doc->bands[b].height * Scale)) {
            Select(b, -1);
            return;
        }
    }
    Select(-1, -1);
}

void TDesignPage::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag == Drag::None || m_band < 0 || m_object < 0)
        return;
    // The pixel delta from the press is converted to mm, applied to the saved rectangle and
    // snapped, so x = 10 moved 3.3 mm gives snap(13.3) = 13.5. Positions stay non-negative.
    // Resizing keeps the width at least kSnap but lets the height reach 0 for lines.
    const QPointF d = QPointF(event->position().toPoint() - m_pressPos) / Scale;
    QRectF r = m_pressRect;
    if (m_drag == Drag::Move)
        r.moveTo(snap(qMax(0.0, r.x() + d.x())), snap(qMax(0.0, r.y() + d.y())));
    else
        r.setSize(
            QSizeF(snap(qMax(kSnap, r.width() + d.x())), snap(qMax(0.0, r.height() + d.y()))));
    m_doc->bands[m_band].objects[m_object].rect = r;
    update();
}

int TDesignPage::BandAt(const QPoint &pos, QPointF *mm) const
{
    // Unlike mousePressEvent, this counts only a band's content, not its caption. The point it
    // returns is in mm from the band's top and the left margin, snapped, with x not below 0.
    if (!m_doc)
        return -1;
    for (int b = 0; b < m_doc->bands.size(); ++b) {
        const int top = BandTop(b);
        if (pos.y() >= top && pos.y() < top + qCeil(m_doc->bands[b].height * Scale)) {
            if (mm)
                *mm = QPointF(qMax(0.0, snap(pos.x() / Scale - m_doc->marginLeft)),
                              snap((pos.y() - top) / Scale));
            return b;
        }
    }
    return -1;
}

void TDesignPage::dragEnterEvent(QDragEnterEvent *event)
{
    // Any text is accepted on entry; whether it may land is decided per position in dragMoveEvent.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TDesignPage::dragMoveEvent(QDragMoveEvent *event)
{
    if (BandAt(event->position().toPoint()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDesignPage::dropEvent(QDropEvent *event)
{
    QPointF at;
    const int band = BandAt(event->position().toPoint(), &at);
    if (band < 0 || !event->mimeData()->hasText())
        return;
    event->acceptProposedAction();
    // The designer turns this signal into a text object through AddFieldAt.
    emit fieldDropped(band, at, event->mimeData()->text());
}

void TDesignPage::mouseReleaseEvent(QMouseEvent *)
{
    // This fires after any press that began a move or resize, even without movement, so the panel
    // picks up the current rectangle.
    if (m_drag != Drag::None) {
        m_drag = Drag::None;
        emit changed();
    }
}

TReportDesignerFrm::TReportDesignerFrm(TRep &rep, QWidget *owner)
    : QDialog(owner), TFormBase(this), m_rep(rep), m_doc(rep.Report().Report)
{
    // The frame object is local, but every widget it creates is parented to the dialog. The add
    // lambda that uses it runs only within this constructor.
    TReportWindowFrame frame(this, u"ReportDesignerFrm"_s, u"报表设计"_s, u"DesignBar"_s);
    setModal(true);
    resize(1100, 750);
    QVBoxLayout *layout = frame.layout;
    QToolBar *bar = frame.bar;
    auto add = [&frame](const QString &name, const QString &text, const std::function<void()> &fn) {
        return frame.add(name, text, fn);
    };
    add(u"OpenAction"_s, u"打开"_s, [this] { OpenClick(); });
    add(u"SaveAction"_s, u"保存"_s, [this] { SaveClick(); });
    add(u"SaveAsAction"_s, u"另存为"_s, [this] { SaveAsClick(); });
    add(u"PreviewAction"_s, u"预览"_s, [this] { PreviewClick(); });
    bar->addSeparator();
    // Band kinds are listed with their numeric value as item data, which the add-band action reads
    // back.
    m_bandKind = new QComboBox(this);
    m_bandKind->setObjectName(u"BandKindBox"_s);
    for (TBandKind k : AllBandKinds())
        m_bandKind->addItem(BandCaption(k), int(k));
    bar->addWidget(m_bandKind);
    add(u"AddBandAction"_s, u"添加区"_s,
        [this] { AddBand(TBandKind(m_bandKind->currentData().toInt())); });
    bar->addSeparator();
    add(u"AddTextAction"_s, u"文本"_s, [this] { AddObject(TObjectKind::Text); });
    add(u"AddLineAction"_s, u"线"_s, [this] { AddObject(TObjectKind::Line); });
    add(u"AddRectAction"_s, u"矩形"_s, [this] { AddObject(TObjectKind::Rect); });
    add(u"AddPictureAction"_s, u"图片"_s, [this] { AddObject(TObjectKind::Picture); });
    add(u"AddBarcodeAction"_s, u"条码"_s, [this] { AddObject(TObjectKind::Barcode); });
    add(u"DeleteAction"_s, u"删除"_s, [this] { DeleteSelected(); });
    bar->addSeparator();
    add(u"CloseAction"_s, u"关闭"_s, [this] { accept(); });

    auto *split = new QSplitter(this);
    m_tree = new TFieldTree(split);
    m_tree->setObjectName(u"FieldTree"_s);
    m_tree->setDragEnabled(true);
    m_tree->setDragDropMode(QAbstractItemView::DragOnly);
    m_tree->setHeaderLabel(u"数据"_s);
    // Double-clicking a field adds it to the target band, like a drop with no position.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item->parent())
            AddField(item->parent()->text(0), item->data(0, Qt::UserRole).toString());
    });
    auto *scroll = new QScrollArea(split);
    scroll->setBackgroundRole(QPalette::Dark);
    m_page = new TDesignPage;
    scroll->setWidget(m_page);
    connect(m_page, &TDesignPage::selectionChanged, this, [this] { loadProps(); });
    connect(m_page, &TDesignPage::changed, this, [this] { loadProps(); });
    connect(m_page, &TDesignPage::fieldDropped, this, &TReportDesignerFrm::AddFieldAt);

    m_props = new QWidget(split);
    m_props->setObjectName(u"PropertyPanel"_s);
    auto *form = new QFormLayout(m_props);
    // Every editor writes back through storeProps. valueChanged, toggled and currentTextChanged
    // also fire when loadProps sets values, so storeProps returns early while m_loading is set.
    auto spin = [this](const QString &name, double max) {
        auto *s = new QDoubleSpinBox(m_props);
        s->setObjectName(name);
        s->setRange(0, max);
        s->setDecimals(1);
        s->setSingleStep(0.5);
        connect(s, &QDoubleSpinBox::valueChanged, this, [this] { storeProps(); });
        return s;
    };
    auto line = [this](const QString &name) {
        auto *e = new QLineEdit(m_props);
        e->setObjectName(name);
        connect(e, &QLineEdit::textEdited, this, [this] { storeProps(); });
        return e;
    };
    auto check = [this](const QString &name, const QString &text) {
        auto *c = new QCheckBox(text, m_props);
        c->setObjectName(name);
        connect(c, &QCheckBox::toggled, this, [this] { storeProps(); });
        return c;
    };
    m_text = line(u"PropText"_s);
    m_x = spin(u"PropX"_s, 5000);
    m_y = spin(u"PropY"_s, 5000);
    m_w = spin(u"PropW"_s, 5000);
    m_h = spin(u"PropH"_s, 5000);
    m_fontSize = spin(u"PropFontSize"_s, 200);
    m_bold = check(u"PropBold"_s, u"粗体"_s);
    m_frame = check(u"PropFrame"_s, u"边框"_s);
    m_stretch = check(u"PropStretch"_s, u"自动伸展"_s);
    m_align = new QComboBox(m_props);
    m_align->setObjectName(u"PropAlign"_s);
    m_align->addItems({u"左"_s, u"中"_s, u"右"_s});
    connect(m_align, &QComboBox::activated, this, [this] { storeProps(); });
    m_format = line(u"PropFormat"_s);
    m_barcode = new QComboBox(m_props);
    m_barcode->setObjectName(u"PropBarcode"_s);
    // Barcode types are matched by text against the object's barcodeType.
    m_barcode->addItems({u"Code128"_s, u"EAN13"_s, u"QR"_s});
    connect(m_barcode, &QComboBox::activated, this, [this] { storeProps(); });
    m_bandHeight = spin(u"PropBandHeight"_s, 5000);
    m_dataSet = new QComboBox(m_props);
    m_dataSet->setObjectName(u"PropDataSet"_s);
    // The box is editable so a band can name a data set that is not listed. The leading empty item
    // leaves a band without one.
    m_dataSet->setEditable(true);
    connect(m_dataSet, &QComboBox::currentTextChanged, this, [this] { storeProps(); });
    m_condition = line(u"PropCondition"_s);
    m_picture = new QPushButton(u"载入图片..."_s, m_props);
    m_picture->setObjectName(u"PropPicture"_s);
    connect(m_picture, &QPushButton::clicked, this, [this] { LoadPicture(); });
    m_pageWidth = spin(u"PropPageWidth"_s, 5000);
    m_pageHeight = spin(u"PropPageHeight"_s, 5000);
    m_marginLeft = spin(u"PropMarginLeft"_s, 500);
    m_marginTop = spin(u"PropMarginTop"_s, 500);
    m_marginRight = spin(u"PropMarginRight"_s, 500);
    m_marginBottom = spin(u"PropMarginBottom"_s, 500);
    form->addRow(u"文本"_s, m_text);
    form->addRow(u"左"_s, m_x);
    form->addRow(u"上"_s, m_y);
    form->addRow(u"宽"_s, m_w);
    form->addRow(u"高"_s, m_h);
    form->addRow(u"字号"_s, m_fontSize);
    form->addRow(QString(), m_bold);
    form->addRow(u"对齐"_s, m_align);
    form->addRow(QString(), m_frame);
    form->addRow(QString(), m_stretch);
    form->addRow(u"格式"_s, m_format);
    form->addRow(u"条码类型"_s, m_barcode);
    form->addRow(u"区高度"_s, m_bandHeight);
    form->addRow(u"数据集"_s, m_dataSet);
    form->addRow(u"分组条件"_s, m_condition);
    form->addRow(QString(), m_picture);
    form->addRow(u"页宽"_s, m_pageWidth);
    form->addRow(u"页高"_s, m_pageHeight);
    form->addRow(u"左边距"_s, m_marginLeft);
    form->addRow(u"上边距"_s, m_marginTop);
    form->addRow(u"右边距"_s, m_marginRight);
    form->addRow(u"下边距"_s, m_marginBottom);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 650, 250});
    layout->addWidget(split, 1);

    fillTree();
    refresh();
}

void TReportDesignerFrm::fillTree()
{
    // The tree and the data-set box are rebuilt together from the engine's data sets.
    m_tree->clear();
    m_dataSet->clear();
    m_dataSet->addItem(QString());
    TReportEngine &e = m_rep.Report();
    for (const QString &ds : e.DataSetNames()) {
        auto *top = new QTreeWidgetItem(m_tree, {ds});
        // Offered by caption; the expression names the field.
        for (const QString &f : e.FieldsOf(ds))
            if (const QString caption = e.FieldCaption(ds, f); !caption.isEmpty())
                (new QTreeWidgetItem(top, {caption}))->setData(0, Qt::UserRole, f);
        if (ds != "u"_L1)
            m_dataSet->addItem(ds);
    }
    m_tree->expandAll();
}

void TReportDesignerFrm::refresh()
{
    m_page->SetDoc(&m_doc);
    loadProps();
}

void TReportDesignerFrm::loadProps()
{
    m_loading = true;
    const int b = m_page->SelectedBand(), o = m_page->SelectedObject();
    const bool isObject = b >= 0 && o >= 0;
    const bool isBand = b >= 0 && o < 0;
    // Object editors are enabled only with an object selected, band editors only with a band
    // alone, and the picture button only for a picture object.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_text, m_x, m_y, m_w, m_h, m_fontSize, m_bold, m_align,
                                          m_frame, m_stretch, m_format, m_barcode})
        w->setEnabled(isObject);
    for (QWidget *w : std::initializer_list<QWidget *>{m_bandHeight, m_dataSet, m_condition})
        w->setEnabled(isBand);
    m_picture->setEnabled(isObject && m_doc.bands[b].objects[o].kind == TObjectKind::Picture);
    // Nothing selected: the page's own settings.
    const QList<std::pair<QDoubleSpinBox *, double>> page{
        {m_pageWidth, m_doc.pageWidth},     {m_pageHeight, m_doc.pageHeight},
        {m_marginLeft, m_doc.marginLeft},   {m_marginTop, m_doc.marginTop},
        {m_marginRight, m_doc.marginRight}, {m_marginBottom, m_doc.marginBottom}};
    // The page boxes always show the document's values but are editable only when nothing is
    // selected.
    for (const auto &[box, value] : page) {
        box->setEnabled(b < 0);
        box->setValue(value);
    }
    if (isObject) {
        const TReportObject &obj = m_doc.bands[b].objects[o];
        m_text->setText(obj.text);
        m_x->setValue(obj.rect.x());
        m_y->setValue(obj.rect.y());
        m_w->setValue(obj.rect.width());
        m_h->setValue(obj.rect.height());
        m_fontSize->setValue(obj.font.size);
        m_bold->setChecked(obj.font.bold);
        m_align->setCurrentIndex(int(obj.align));
        m_frame->setChecked(obj.frame);
        m_stretch->setChecked(obj.stretch);
        m_format->setText(obj.format);
        m_barcode->setCurrentText(obj.barcodeType);
    }
    if (isBand) {
        const TReportBand &band = m_doc.bands[b];
        m_bandHeight->setValue(band.height);
        m_dataSet->setCurrentText(band.dataSet);
        m_condition->setText(band.condition);
    }
    m_loading = false;
}

void TReportDesignerFrm::storeProps()
{
    if (m_loading)
        return;
    const int b = m_page->SelectedBand(), o = m_page->SelectedObject();
    if (b < 0) {
        // Margins that leave no room are not taken.
        if (m_marginLeft->value() + m_marginRight->value() < m_pageWidth->value() &&
            m_marginTop->value() + m_marginBottom->value() < m_pageHeight->value() &&
            m_pageWidth->value() >= 10 && m_pageHeight->value() >= 10) {
            m_doc.pageWidth = m_pageWidth->value();
            m_doc.pageHeight = m_pageHeight->value();
            m_doc.marginLeft = m_marginLeft->value();
            m_doc.marginTop = m_marginTop->value();
            m_doc.marginRight = m_marginRight->value();
            m_doc.marginBottom = m_marginBottom->value();
            m_page->resize(m_page->sizeHint());
        }
        m_page->update();
        return;
    }
    if (o >= 0) {
        TReportObject &obj = m_doc.bands[b].objects[o];
        obj.text = m_text->text();
        obj.rect = QRectF(m_x->value(), m_y->value(), m_w->value(), m_h->value());
        // The font size stays at least 1 even when the box reads 0. Alignment is the combo index
        // cast to THAlign, so the combo's items must follow THAlign's order.
        obj.font.size = qMax(1.0, m_fontSize->value());
        obj.font.bold = m_bold->isChecked();
        obj.align = THAlign(m_align->currentIndex());
        obj.frame = m_frame->isChecked();
        obj.stretch = m_stretch->isChecked();
        obj.format = m_format->text();
        obj.barcodeType = m_barcode->currentText();
    } else {
        TReportBand &band = m_doc.bands[b];
        band.height = m_bandHeight->value();
        band.dataSet = m_dataSet->currentText();
        band.condition = m_condition->text();
        // A new band height changes the whole stack, so the page is resized.
        m_page->resize(m_page->sizeHint());
    }
    m_page->update();
}

int TReportDesignerFrm::targetBand() const
{
    // Prefers the selected band, then the first master or detail data band, then band 0. It
    // returns -1 only when there are no bands.
    if (m_page->SelectedBand() >= 0)
        return m_page->SelectedBand();
    for (int i = 0; i < m_doc.bands.size(); ++i)
        if (m_doc.bands[i].kind == TBandKind::MasterData ||
            m_doc.bands[i].kind == TBandKind::DetailData)
            return i;
    return m_doc.bands.isEmpty() ? -1 : 0;
}

void TReportDesignerFrm::AddBand(TBandKind kind)
{
    TReportBand band;
    band.kind = kind;
    band.name = m_doc.NewBandName(kind);
    // Report titles start 15 mm high and other bands 6 mm; a master-data band starts bound to d0.
    band.height = kind == TBandKind::ReportTitle ? 15 : 6;
    if (kind == TBandKind::MasterData)
        band.dataSet = u"d0"_s;
    // Bands keep the order in which they print.
    int at = int(m_doc.bands.size());
    // The band goes before the first band of a higher kind value and after any of the same kind.
    // With kinds 1 and 3 present, a kind 2 band goes in at index 1.
    for (int i = 0; i < m_doc.bands.size(); ++i)
        if (int(m_doc.bands[i].kind) > int(kind)) {
            at = i;
            break;
        }
    m_doc.bands.insert(at, band);
    // SetDoc clears the selection, so the new band is selected after it.
    m_page->SetDoc(&m_doc);
    m_page->Select(at, -1);
}

void TReportDesignerFrm::AddObject(TObjectKind kind)
{
    // Objects need a band, so an empty document first gets a master-data band.
    if (m_doc.bands.isEmpty())
        AddBand(TBandKind::MasterData);
    const int b = targetBand();
    TReportObject o;
    o.kind = kind;
    o.name = m_doc.NewObjectName(kind);
    // The start size comes from the band height capped at 5 mm. In a 15 mm band a line is 40 mm
    // wide at y 2.5 with zero height, and other objects are 30 by 5 mm. In a 0 mm band they still
    // get 1 mm.
    const double h = qMin(m_doc.bands[b].height, 5.0);
    o.rect = kind == TObjectKind::Line ? QRectF(0, h / 2, 40, 0) : QRectF(0, 0, 30, qMax(h, 1.0));
    if (kind == TObjectKind::Text)
        o.text = u"文本"_s;
    if (kind == TObjectKind::Barcode)
        o.text = u"123456"_s;
    m_doc.bands[b].objects << o;
    m_page->Select(b, int(m_doc.bands[b].objects.size()) - 1);
}

void TReportDesignerFrm::AddField(const QString &dataSet, const QString &field)
{
    if (m_doc.bands.isEmpty())
        AddBand(TBandKind::MasterData);
    const int b = targetBand();
    // Beside the band's last object.
    double x = 0;
    // x ends at the rightmost edge of the band's objects, or 0 in an empty band. The field starts
    // there, at the top of the band.
    for (const TReportObject &other : m_doc.bands[b].objects)
        x = qMax(x, other.rect.right());
    AddFieldAt(b, QPointF(x, 0), FieldExpression(dataSet, field));
}

void TReportDesignerFrm::AddFieldAt(int band, const QPointF &at, const QString &expression)
{
    // The band index also arrives from the drop signal, so it is checked against the current
    // bands.
    if (band < 0 || band >= m_doc.bands.size())
        return;
    TReportObject o;
    o.kind = TObjectKind::Text;
    o.name = m_doc.NewObjectName(o.kind);
    o.text = expression;
    // The field becomes a non-wrapping text, 30 mm wide and at most 6 mm high, whose text is the
    // field expression.
    o.rect = QRectF(at, QSizeF(30, qMin(m_doc.bands[band].height, 6.0)));
    o.wordWrap = false;
    m_doc.bands[band].objects << o;
    m_page->Select(band, int(m_doc.bands[band].objects.size()) - 1);
}

void TReportDesignerFrm::DeleteSelected()
{
    const int b = m_page->SelectedBand(), o = m_page->SelectedObject();
    if (b < 0)
        return;
    // Deleting a band deletes its objects with it. SetDoc clears the selection without emitting a
    // signal, so the panel is reloaded here.
    if (o >= 0)
        m_doc.bands[b].objects.removeAt(o);
    else
        m_doc.bands.removeAt(b);
    m_page->SetDoc(&m_doc);
    loadProps();
}

void TReportDesignerFrm::LoadPicture()
{
    const int b = m_page->SelectedBand(), o = m_page->SelectedObject();
    if (b < 0 || o < 0 || m_doc.bands[b].objects[o].kind != TObjectKind::Picture)
        return;
    // The open-file hook may be unset. Without it, or when the dialog is cancelled, nothing
    // changes.
    const auto &ask = TRep::Hooks().openFileName;
    const QString name =
        ask ? ask(u"图片文件|*.png;*.jpg;*.jpeg;*.bmp|所有文件|*.*"_s, u"png"_s) : QString();
    if (name.isEmpty())
        return;
    if (!ReportFileAllowed(name, TPathUse::ReadFile, u"图片文件"_s))
        return;
    QFile file(name);
    constexpr qint64 kMaxSize = 16 * 1024 * 1024;
    QImage image;
    // Files over 16 MiB, or that cannot be decoded as an image, are refused with one message.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxSize ||
        !image.loadFromData(file.readAll())) {
        ShowReportError(u"不能读取图片: %1"_s.arg(name));
        return;
    }
    // Kept as PNG whatever the file was, so the template holds one known kind of data.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    m_doc.bands[b].objects[o].picture = png;
    m_page->update();
}

void TReportDesignerFrm::commitToReport()
{
    // Hands the edited layout to the report; open, save and preview all need this first.
    m_rep.Report().Report = m_doc;
}

void TReportDesignerFrm::OpenClick()
{
    // On success the report's layout replaces m_doc and the page and panel are rebuilt; otherwise
    // m_doc stays as it was.
    commitToReport();
    if (m_rep.DesignerLoadReport()) {
        m_doc = m_rep.Report().Report;
        refresh();
    }
}

void TReportDesignerFrm::SaveClick()
{
    commitToReport();
    m_rep.DesignerSaveReport(false);
}

void TReportDesignerFrm::SaveAsClick()
{
    commitToReport();
    m_rep.DesignerSaveReport(true);
}

void TReportDesignerFrm::PreviewClick()
{
    commitToReport();
    // The preview shows the report prepared from the layout just committed.
    TReportPreviewFrm preview(m_rep.Report().Prepare(), this);
    preview.exec();
}
