/*
 * Maps the catalogue enumerations to their texts and back. Fixed tables indexed by TDiretorios and
 * TTabelas give the alias, class prefix, table name, directory and model-class flag, and names
 * such as "ttbCOR_MOVCONT" are built by joining them. Every lookup checks the range first and
 * gives an empty text, -1 or false outside it; the two Procura functions search linearly from a
 * name to an enumeration value.
 */
#include "model/Tipos.h"

namespace {

// One entry of kDiretorios, whose order must follow TDiretorios because lookups index it by the
// enumeration value (tdCTACOR, 6, gives "N_CTACOR" and "COR_").
struct DadosDiretorio {
    const char *alias;
    const char *prefixo;
};

// Alias and prefix are fixed texts: the prefix is not derived from the alias.
constexpr DadosDiretorio kDiretorios[QuantidadeDiretorios] = {
    {"N_CADASTRO", "CAD_"}, {"N_CARTAOP", "AOP_"},   {"N_CHEQREC", "CHE_"},  {"N_COBRANCA", "COB_"},
    {"N_COMPRAS", "COM_"},  {"N_CONSIGNA", "SIG_"},  {"N_CTACOR", "COR_"},   {"N_CTAPAG", "PAG_"},
    {"N_CTAREC", "REC_"},   {"N_CURTUME", "CUR_"},   {"N_ESTOQUE", "EST_"},  {"N_EXPORTA", "EXP_"},
    {"N_FACCAO", "FAC_"},   {"N_FUNDICAO", "FUN_"},  {"N_ICMS_IPI", "IPI_"}, {"N_OS", "OSE_"},
    {"N_PRODUCAO", "PRO_"}, {"N_VENDAS", "VEN_"},
};

struct DadosTabela {
    const char *nome;
    TDiretorios diretorio;
    bool temClasse;
};

// Built from the same catalogue include as TTabelas, so entry i is enumeration value i; temClasse
// != 0 turns the macro argument into a bool.
constexpr DadosTabela kTabelas[QuantidadeTabelas] = {
#define TABELA(prefixo, nome, diretorio, temClasse) {#nome, diretorio, temClasse != 0},
#include "model/TabelasCatalogo.inc"
#undef TABELA
};

// A value cast from an integer may lie outside the tables, hence these checks before every index.
bool tabelaValida(TTabelas t) { return int(t) >= 0 && int(t) < QuantidadeTabelas; }
bool diretorioValido(TDiretorios d) { return int(d) >= 0 && int(d) < QuantidadeDiretorios; }

} // namespace

QString NomeTabela(TTabelas tabela)
{
    return tabelaValida(tabela) ? QString::fromLatin1(kTabelas[tabela].nome) : QString();
}

QString NomeAlias(TDiretorios diretorio)
{
    return diretorioValido(diretorio) ? QString::fromLatin1(kDiretorios[diretorio].alias) : QString();
}

QString PrefixoClasse(TDiretorios diretorio)
{
    return diretorioValido(diretorio) ? QString::fromLatin1(kDiretorios[diretorio].prefixo) : QString();
}

TDiretorios DiretorioDaTabela(TTabelas tabela)
{
    return tabelaValida(tabela) ? kTabelas[tabela].diretorio : TDiretorios(-1);
}

bool TemClasseModelo(TTabelas tabela)
{
    return tabelaValida(tabela) && kTabelas[tabela].temClasse;
}

QString NomeValorTabela(TTabelas tabela)
{
    if (!tabelaValida(tabela))
        return {};
    // For ttbCOR_MOVCONT: "ttb" + "COR_" + "MOVCONT" gives "ttbCOR_MOVCONT".
    return QStringLiteral("ttb") + PrefixoClasse(kTabelas[tabela].diretorio) + NomeTabela(tabela);
}

QString NomeClasseModelo(TTabelas tabela)
{
    if (!tabelaValida(tabela))
        return {};
    return QStringLiteral("T") + PrefixoClasse(kTabelas[tabela].diretorio) + NomeTabela(tabela);
}

bool ProcuraTabela(TDiretorios diretorio, const QString &nome, TTabelas &tabela)
{
    // Callers pass names as the ERP spells them in its components ("SALDCONT.DB", "P_Dest").
    QString procurado = nome.trimmed();
    // Only a trailing ".DB", in any case, is dropped after trimming: " SALDCONT.DB " is looked up
    // as "SALDCONT".
    if (procurado.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        procurado.chop(3);
    // A table is found only within the given directory, and the first match wins; `tabela` is left
    // untouched when nothing matches.
    for (int i = 0; i < QuantidadeTabelas; ++i) {
        if (kTabelas[i].diretorio == diretorio
            && procurado.compare(QLatin1String(kTabelas[i].nome), Qt::CaseInsensitive) == 0) {
            tabela = TTabelas(i);
            return true;
        }
    }
    return false;
}

bool ProcuraDiretorioPorAlias(const QString &alias, TDiretorios &diretorio)
{
    for (int i = 0; i < QuantidadeDiretorios; ++i) {
        if (alias.compare(QLatin1String(kDiretorios[i].alias), Qt::CaseInsensitive) == 0) {
            diretorio = TDiretorios(i);
            return true;
        }
    }
    return false;
}
