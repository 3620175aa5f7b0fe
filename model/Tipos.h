#pragma once
#include <QString>

// The ERP's module directories; each one is opened through one database alias.
enum TDiretorios {
    tdCADASTRO, tdCARTAOP, tdCHEQREC, tdCOBRANCA, tdCOMPRAS, tdCONSIGNA, tdCTACOR, tdCTAPAG, tdCTAREC,
    tdCURTUME, tdESTOQUE, tdEXPORTA, tdFACCAO, tdFUNDICAO, tdICMS_IPI, tdOS, tdPRODUCAO, tdVENDAS
};
constexpr int QuantidadeDiretorios = int(tdVENDAS) + 1;

// The ERP's catalogued tables: "ttb" + class prefix of the directory + table name.
enum TTabelas {
#define TABELA(prefixo, nome, diretorio, temClasse) ttb##prefixo##nome,
#include "model/TabelasCatalogo.inc"
#undef TABELA
};
constexpr int QuantidadeTabelas = int(ttbVEN_CONTFRTN) + 1;

// Table name of a catalogue value as used in queries ("MOVCONT" for ttbCOR_MOVCONT); empty when out of range.
QString NomeTabela(TTabelas tabela);
// Database alias of a directory ("N_CTACOR"); empty when out of range.
QString NomeAlias(TDiretorios diretorio);
// First part of the model class names of a directory ("COR_"); empty when out of range.
QString PrefixoClasse(TDiretorios diretorio);

// Directory a table belongs to.
TDiretorios DiretorioDaTabela(TTabelas tabela);
// False for the tables the ERP keeps without a model class (GR_0012, NOTAIG, STRUCT, ...).
bool TemClasseModelo(TTabelas tabela);
// Name of the enumeration value ("ttbCOR_MOVCONT"); empty when out of range.
QString NomeValorTabela(TTabelas tabela);
// Model class name of a table: "T" + class prefix + table name ("TCOR_MOVCONT").
QString NomeClasseModelo(TTabelas tabela);
// The catalogue value of a table of a directory, table name compared without case; false when not catalogued.
bool ProcuraTabela(TDiretorios diretorio, const QString &nome, TTabelas &tabela);
// Directory whose alias is the given name (compared without case); false for an unknown alias.
bool ProcuraDiretorioPorAlias(const QString &alias, TDiretorios &diretorio);
