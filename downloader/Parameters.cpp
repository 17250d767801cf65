#include "downloader/Parameters.h"

Parameters::Parameters(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (!argument.isEmpty())
            m_list.append(argument);
    }
}

QString Parameters::at(int number) const
{
    return m_list.value(number - 1);
}

QString Parameters::fileName() const
{
    QString name = at(3);
    for (int number = 4; number <= 7; ++number) {
        if (!at(number).isEmpty())
            name += u' ' + at(number);
    }
    return name;
}
