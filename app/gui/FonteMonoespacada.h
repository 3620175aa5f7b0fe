#pragma once
#include <QFont>

// "Courier New" bold, or the machine's fixed-pitch font when Courier New is missing
// (frames of the log and dialog texts only line up in a monospaced face).
QFont fonteCourierNegrito();
