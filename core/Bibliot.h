#pragma once
#include <QDate>
#include <QString>

#include "core/DataHora.h"

// Free routines shared by every layer: fixed-width alignment, registry-number punctuation,
// the program's folder, version and INI files, the start-up clean-up.

// Fixed-width alignment by mode: "S" left, "P" right, "N" zero-filled, "C" centred (halves
// to even), "M" a Brazilian decimal amount ("1.234,56") as whole cents zero-filled to Largura
// digits. Text is never cut; any other mode gives an empty text. Mode "M" throws ELumexo when
// the text is not a number.
QString AlinhaTexto(const QString &Texto, int Largura, const QString &Modo);

// Staged field name of an ERP column: blanks, "/" and "-" become "_", "." is removed.
QString AjustaNomeCampo(const QString &NomeCampo);

// Only the digits "0" to "9" of the text, in order.
QString SoNumeros(const QString &Texto);

// CNPJ as NN.NNN.NNN/NNNN-NN, CPF as NNN.NNN.NNN-NN; 12 or 13 digits come back bare. An
// alphanumeric CNPJ keeps its letters, upper-cased, in the same marks (12.ABC.345/01DE-35).
QString FormataCNPJCPF(const QString &Texto);

// CEP as NN.NNN-NNN: more than 8 digits keep the first 8, fewer are zero-filled on the left.
QString FormataCEP(const QString &Texto);

// Saturday and Sunday move to the next Monday; other days (and an invalid date) are unchanged.
QDate ProximoDiaUtil(const QDate &Data);
// Same on the day scale, keeping the time of day; 0 (no date) stays 0.
TDateTime ProximoDiaUtil(TDateTime Data);

// Full path of the running program file.
QString ArquivoPrograma();
// Folder of the running program file, always ending in the platform's separator.
QString PastaPrograma();
// Program version, four numbers joined by ".".
QString VersaoPrograma();

// Deletes the database engine's leftovers "_QSQ<n>.DB" and "_QSQ<n>.MB", n = 1..10000, in the
// folder. Files that cannot be deleted are skipped.
void LimpaTemporarios(const QString &Pasta = PastaPrograma());

// The INI file named after the program: its path with the extension replaced by ".ini".
QString ArquivoIniPrograma();
// Name of the configuration file kept in the program's folder.
inline const QString ArquivoConfiguracao = QStringLiteral("TarvoLumexoVenda.ini");

// A value of the program's INI file, or Padrao when the file, section or key is absent.
QString LeIni(const QString &Secao, const QString &Chave, const QString &Padrao,
              const QString &Arquivo = ArquivoIniPrograma());
// Writes one value of the program's INI file, leaving the rest of the file as it was.
void GravaIni(const QString &Secao, const QString &Chave, const QString &Valor,
              const QString &Arquivo = ArquivoIniPrograma());

// A value of "TarvoLumexoVenda.ini" in the folder, or Padrao.
QString LeConfiguracao(const QString &Secao, const QString &Chave, const QString &Padrao,
                       const QString &Pasta = PastaPrograma());
// Writes one value of "TarvoLumexoVenda.ini" in the folder.
void GravaConfiguracao(const QString &Secao, const QString &Chave, const QString &Valor,
                       const QString &Pasta = PastaPrograma());
