#include "downloader/Parameters.h"

Parameters::Parameters(const QByteArrayList &arguments)
{
    for (const QByteArray &argument : arguments) {
        if (!argument.isEmpty())
            m_list.append(argument);
    }
}

QString Parameters::at(int number) const
{
    return QString::fromLocal8Bit(m_list.value(number - 1));
}

QByteArray Parameters::fileName() const
{
    QByteArray name = m_list.value(2);
    for (int number = 4; number <= 7; ++number) {
        const QByteArray word = m_list.value(number - 1);
        if (!word.isEmpty())
            name += ' ' + word;
    }
    return name;
}
