#include "viewer/display/RecordReception.h"

#include "viewer/reading/WeatherRecord.h"
#include "viewer/window/NamedControls.h"

#include <QLineEdit>
#include <limits>

namespace {

const QString kReady = QStringLiteral("Pocasi");

} // namespace

// A real control with a text, only placed where it cannot be seen.
RecordReception::RecordReception(QWidget *client) : QObject(client)
{
    m_edit = ::edit(client, "recordEdit", kReady, QRect(100, -100, 213, 21));
    // A record is taken whole, however long.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    connect(m_edit, &QLineEdit::textChanged, this, &RecordReception::changed);
}

std::optional<QString> RecordReception::record() const
{
    if (m_edit->text() == kReady)
        return std::nullopt;
    return recordLine(m_edit->text());
}

void RecordReception::makeReady()
{
    m_edit->setText(kReady);
}
