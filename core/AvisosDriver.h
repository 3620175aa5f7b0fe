#pragma once

// Keeps the SQL drivers' own warnings ("QPSQLResult: Unable to free statement: no connection to the
// server", one per statement after a server drops) off the terminal: the error that matters reaches
// the person once, as the program's message. With LUMEXO_DEPURA set they go to standard error as
// before. Other messages keep Qt's handling.
void InstalaFiltroAvisosDriver();
