/*
 * Implements the borderless base dialog. The constructor lays out the title and the hover rules,
 * and SetMessage fills the optional message label and refits the dialog to it. showEvent places
 * the dialog before each show, and the mouse handlers move it from the top band. SetMessage does
 * nothing until a subclass has called AddMessageLabel, since info_ stays null until then. grownBy_
 * records the last growth, so each refit replaces the previous one instead of adding to it.
 */
#include "ui/SkinDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace undelvo::ui {

SkinDialog::SkinDialog(QSize size, int dragBand, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dragBand_(dragBand) {
  setFixedSize(size);
  setFont(SkinFont(13));

  title_ = new QLabel(this);
  title_->setObjectName(QStringLiteral("ActionLabel"));
  title_->setFont(SkinFont(16));
  title_->setTextFormat(Qt::PlainText);
  title_->setGeometry(12, 7, size.width() - 24, 22);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QPalette pal = title_->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  title_->setPalette(pal);
  // Presses on the title go to the window, which starts the move.
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);

  hover_ = new HoverGroup(this);
  hover_->WatchBackground(this);
}

void SkinDialog::SetTitle(const QString& title) {
  title_->setText(title);
  setWindowTitle(title);
  setAccessibleName(title);
}

QString SkinDialog::Title() const { return title_->text(); }

QLabel* SkinDialog::AddMessageLabel(const QRect& geometry) {
  info_ = new QLabel(this);
  info_->setObjectName(QStringLiteral("InfoLabel"));
  // File names and paths show as they are, never as markup.
  info_->setTextFormat(Qt::PlainText);
  info_->setAlignment(Qt::AlignCenter);
  info_->setWordWrap(true);
  info_->setGeometry(geometry);
  return info_;
}

void SkinDialog::SetMessage(const QString& text) {
  if (!info_) return;
  info_->setText(text);
  FitMessage();
  info_->setAccessibleName(text);
  info_->setAccessibleDescription(text);
  setAccessibleDescription(text);
}

void SkinDialog::FitMessage() {
  // A message longer than the label's place makes the dialog taller by what
  // it lacks, and what stands below the label moves down with it; a shorter
  // one brings the dialog back to its own size.
  const int labelBottom = info_->geometry().bottom();
  // plainHeight undoes the earlier growth. A 40-pixel label grown by 20 is 60 high now; if the
  // text needs 50, grow is 10 and delta is -10, so the label, the widgets below it and the dialog
  // all shrink by 10.
  const int plainHeight = info_->height() - grownBy_;
  const int grow = std::max(0, info_->heightForWidth(info_->width()) - plainHeight);
  const int delta = grow - grownBy_;
  if (delta == 0) return;
  // Only direct children strictly below the label's current bottom move; the label is resized
  // instead, and the title above it stays put.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (child != info_ && child->y() > labelBottom) child->move(child->x(), child->y() + delta);
  info_->resize(info_->width(), info_->height() + delta);
  setFixedSize(width(), height() + delta);
  grownBy_ = grow;
}

QString SkinDialog::Message() const { return info_ ? info_->text() : QString(); }

void SkinDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawDialogFrame(p, size());
}

void SkinDialog::showEvent(QShowEvent* event) {
  CentreOverAnchor();
  QDialog::showEvent(event);
}

void SkinDialog::CentreOverAnchor() {
  // An anchor deleted since SetAnchor reads as null through the QPointer, so the parent's window
  // is used instead; a window that is this dialog itself is dropped, so it never centres on
  // itself.
  QWidget* over = anchor_ ? anchor_->window() : (parentWidget() ? parentWidget()->window() : nullptr);
  if (over == this) over = nullptr;
  QScreen* screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect();
  QPoint centre;
  if (over && over->isVisible())
    centre = over->frameGeometry().center();
  else if (area.isValid())
    centre = area.center();
  else
    return;
  QPoint topLeft = centre - QPoint(width() / 2, height() / 2);
  if (area.isValid()) {
    // The upper bound keeps the right edge inside the area; std::max stops it from dropping below
    // the left edge when the dialog is wider than the area, since std::clamp needs low <= high.
    topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(), area.right() - width() + 1)));
    topLeft.setY(std::clamp(topLeft.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
  }
  move(topLeft);
  // Kept in front of the window it speaks for, also when it has no parent.
  if (over && !parentWidget() && windowHandle() && over->windowHandle())
    windowHandle()->setTransientParent(over->windowHandle());
}

void SkinDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->position().y() < dragBand_) {
    // When the window system takes the move, no drag state is kept. Otherwise the press's offset
    // from the window's corner is stored, so each move keeps the window at that same offset under
    // the pointer.
    if (windowHandle() && windowHandle()->startSystemMove()) {
      event->accept();
      return;
    }
    dragging_ = true;
    dragOffset_ = event->globalPosition().toPoint() - pos();
    event->accept();
    return;
  }
  QDialog::mousePressEvent(event);
}

void SkinDialog::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) {
    move(event->globalPosition().toPoint() - dragOffset_);
    event->accept();
    return;
  }
  // A move without the left button held ends a manual drag whose release never arrived.
  dragging_ = false;
  QDialog::mouseMoveEvent(event);
}

void SkinDialog::mouseReleaseEvent(QMouseEvent* event) {
  if (dragging_ && event->button() == Qt::LeftButton) {
    dragging_ = false;
    event->accept();
    return;
  }
  QDialog::mouseReleaseEvent(event);
}

}  // namespace undelvo::ui
