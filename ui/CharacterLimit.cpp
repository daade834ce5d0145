#include "ui/CharacterLimit.h"

#include "core/InputCheck.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class TCharacterLimit : public QValidator
{
public:
    TCharacterLimit(int width, QObject *parent) : QValidator(parent), m_width(width) {}
    // What goes past the width is cut from what was just put in before the cursor, as the
    // edit's own maximum does: a pasted long name keeps its first characters rather than
    // vanishing, a key typed into a full edit is not taken.
    State validate(QString &input, int &pos) const override
    {
        const int over = TextLength(input) - m_width;
        if (over <= 0)
            return Acceptable;
        qsizetype from = pos;
        for (int n = 0; n < over && from > 0; ++n) {
            --from;
            if (from > 0 && input.at(from).isLowSurrogate() && input.at(from - 1).isHighSurrogate())
                --from;
        }
        input.remove(from, pos - from);
        pos = int(from);
        return TextLength(input) <= m_width ? Acceptable : Invalid;
    }

private:
    int m_width;
};

} // namespace

void LimitToCharacters(QLineEdit *edit, int width)
{
    if (width <= 0)
        return;
    edit->setMaxLength(2 * width); // each character one or two units
    edit->setValidator(new TCharacterLimit(width, edit));
}
