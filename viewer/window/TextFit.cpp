#include "viewer/window/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>

namespace {

constexpr char kWholeText[] = "wholeText";
constexpr char kDesignedWidth[] = "designedWidth";
constexpr char kDesignedFont[] = "designedFont";
// How many pixels a letter may lose to keep a text whole.
constexpr int kSmallerBy = 2;

template <typename Control>
void remember(Control *control, const QString &text, bool elided)
{
    control->setProperty(kWholeText, text);
    control->setToolTip(elided ? text : QString());
    control->setAccessibleName(text);
}

template <typename Control>
QString remembered(const Control *control)
{
    const QVariant whole = control->property(kWholeText);
    return whole.isValid() ? whole.toString() : control->text();
}

// What a button needs beside its text: a check box's box and spacing, a
// button's margins.
int textChrome(const QAbstractButton *button)
{
    if (const auto *box = qobject_cast<const QCheckBox *>(button)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->width() - box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    return button->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text());
}

} // namespace

void fitText(QLabel *label, const QString &text, int right)
{
    if (!label->property(kDesignedFont).isValid())
        label->setProperty(kDesignedFont, label->font());
    QFont font = label->property(kDesignedFont).value<QFont>();
    label->setFont(font);
    label->setText(text);
    const int room = qMax(0, right - label->x());
    // A narrower, then a slightly smaller letter, before the text is shortened.
    for (int step = 0; label->sizeHint().width() > room && step < 1 + kSmallerBy && font.pixelSize() > 0; ++step) {
        if (step == 0)
            font.setStretch(QFont::Condensed);
        else
            font.setPixelSize(font.pixelSize() - 1);
        label->setFont(font);
    }
    const QSize wanted = label->sizeHint();
    const bool elided = wanted.width() > room;
    if (elided) {
        const int chrome = wanted.width() - label->fontMetrics().horizontalAdvance(text);
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, room - chrome)));
    }
    label->resize(qMin(wanted.width(), room), wanted.height());
    remember(label, text, elided);
}

void fitText(QAbstractButton *button, const QString &text, int right)
{
    if (!button->property(kDesignedWidth).isValid())
        button->setProperty(kDesignedWidth, button->width());
    const int designed = button->property(kDesignedWidth).toInt();
    button->setText(text);
    const int chrome = textChrome(button);
    const int wanted = chrome + button->fontMetrics().horizontalAdvance(text);
    const int room = qMax(designed, right - button->x());
    const bool elided = wanted > room;
    if (elided)
        button->setText(button->fontMetrics().elidedText(text, Qt::ElideRight, qMax(0, room - chrome)));
    button->resize(qBound(designed, wanted, room), button->height());
    remember(button, text, elided);
}

void fitWrappedText(QLabel *label, const QString &text, int maxHeight)
{
    const int width = label->width();
    label->setText(text);
    const bool elided = label->heightForWidth(width) > maxHeight;
    if (elided) {
        // The longest beginning that fits with an ellipsis; no more can fit
        // than lines times the narrowest letters a line holds.
        const QFontMetrics metrics = label->fontMetrics();
        const qsizetype lines = maxHeight / qMax(1, metrics.lineSpacing()) + 1;
        const qsizetype perLine = width / qMax(1, metrics.horizontalAdvance(u'i')) + 1;
        qsizetype low = 0;
        qsizetype high = qMin(text.size(), lines * perLine);
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            label->setText(text.left(middle) + QChar(0x2026));
            if (label->heightForWidth(width) <= maxHeight)
                low = middle;
            else
                high = middle - 1;
        }
        label->setText(text.left(low) + QChar(0x2026));
    }
    remember(label, text, elided);
}

QString wholeText(const QLabel *label)
{
    return remembered(label);
}

QString wholeText(const QAbstractButton *button)
{
    return remembered(button);
}
