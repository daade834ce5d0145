#include "ui/CharacterLimit.h"

#include "core/InputCheck.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class TCharacterLimit : public QValidator
{
public:
    TCharacterLimit(int width, QObject *parent) : QValidator(parent), m_width(width) {}
    State validate(QString &input, int &) const override
    {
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
