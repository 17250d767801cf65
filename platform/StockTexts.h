#pragma once

namespace platform {

// Puts Qt's own texts (the buttons of message boxes, the file dialog's labels)
// into Czech, whatever the user's locale: the programs speak Czech only.
// Returns false when Qt's Czech translations are not installed; the stock
// texts then stay English.
bool installCzechStockTexts();

} // namespace platform
