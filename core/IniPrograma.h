#pragma once
#include <QString>

// Where the program's INI file goes when not beside the program (ArquivoIniPrograma): the tests
// give each test a file of its own. Empty (the default) keeps the file beside the program.
void DefineArquivoIniPrograma(const QString &Arquivo);
const QString &ArquivoIniProgramaDefinido();
