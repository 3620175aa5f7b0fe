#include "model/gerador/DescritoresGerador.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include "core/Erro.h"
#include "model/gerador/NomesModelo.h"

namespace {

struct EntradaCatalogo {
    QString prefixo;
    QString tabela;
    QString alias;
    bool temClasse;
};

const QList<EntradaCatalogo> &entradas()
{
    // Directory value "tdCTACOR" names the alias "N_CTACOR".
    static const QList<EntradaCatalogo> lista = {
#define TABELA(prefixo, nome, diretorio, temClasse) \
    {QStringLiteral(#prefixo), QStringLiteral(#nome), QStringLiteral("N_") + QStringLiteral(#diretorio).mid(2), temClasse != 0},
#include "model/TabelasCatalogo.inc"
#undef TABELA
    };
    return lista;
}

QString chave(const QString &alias, const QString &tabela)
{
    QString t = tabela;
    if (t.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        t.chop(3);
    return alias.toUpper() + u':' + t.toUpper();
}

char tipoPropriedade(QChar tipoColuna)
{
    switch (tipoColuna.toLatin1()) {
    case 'A': case 'M': return 'S';
    case 'S': case 'I': return 'I';
    case 'N': case '$': return 'C';
    case 'D': case 'T': return 'D';
    case 'L': return 'B';
    default: return 0;
    }
}

// The few places where the ERP's classes differ from the plain rule.
struct Excecao {
    const char *alias, *tabela, *coluna;
    enum { Omitir, Titulo, AtributoAnterior } tipo;
    const char *texto;
};
constexpr Excecao kExcecoes[] = {
    // Added to MOVCONT after its class was made.
    {"N_CTACOR", "MOVCONT", "Data Competencia", Excecao::Omitir, nullptr},
    {"N_VENDAS", "P_FATURA", "Desconto_Unitario", Excecao::Titulo, "Desconto Unitario"},
    {"N_VENDAS", "P_FATURA", "Utiliza_Baixa_Parcial_Ped", Excecao::AtributoAnterior, "Codigo_Forma_Pagto"},
};

struct TabelaLida {
    QString alias, tabela;
    QList<QPair<QString, QChar>> colunas;
};

QList<TabelaLida> leCatalogo(const QByteArray &catalogo)
{
    QList<TabelaLida> tabelas;
    const QList<QByteArray> linhas = catalogo.split('\n');
    bool dentro = false;
    for (int n = 0; n < linhas.size(); ++n) {
        QString linha = QString::fromUtf8(linhas.at(n));
        const int comentario = linha.indexOf(u'#');
        if (comentario >= 0)
            linha.truncate(comentario);
        linha = linha.trimmed();
        if (linha.isEmpty())
            continue;
        auto erro = [&](const QString &causa) {
            return ELumexo(QStringLiteral("Catálogo de tabelas, linha %1: %2").arg(n + 1).arg(causa));
        };
        if (linha.startsWith(QLatin1String("TABELA "))) {
            if (dentro)
                throw erro(QStringLiteral("TABELA antes do FIM da tabela anterior."));
            const QStringList partes = linha.split(u' ', Qt::SkipEmptyParts);
            if (partes.size() != 3)
                throw erro(QStringLiteral("esperado \"TABELA alias tabela\"."));
            tabelas.append({partes.at(1), partes.at(2), {}});
            dentro = true;
        } else if (linha == QLatin1String("FIM")) {
            if (!dentro)
                throw erro(QStringLiteral("FIM sem TABELA."));
            dentro = false;
        } else {
            if (!dentro)
                throw erro(QStringLiteral("coluna fora de uma tabela."));
            const QStringList campos = linha.split(u'|');
            if (campos.size() < 2 || campos.at(0).isEmpty() || campos.at(1).size() != 1)
                throw erro(QStringLiteral("esperado \"nome|tipo|largura|K\"."));
            if (!tipoPropriedade(campos.at(1).at(0)))
                throw erro(QStringLiteral("tipo de coluna desconhecido \"%1\".").arg(campos.at(1)));
            tabelas.last().colunas.append({campos.at(0), campos.at(1).at(0)});
        }
    }
    if (dentro)
        throw ELumexo(QStringLiteral("Catálogo de tabelas: falta o FIM da tabela %1.").arg(tabelas.last().tabela));
    return tabelas;
}

QByteArray literal(const QString &texto)
{
    QByteArray r = "\"";
    for (const char c : texto.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            r += '\\', r += c;
        else if (u < 0x20 || u >= 0x7F)
            r += '\\' + QByteArray::number(u, 8).rightJustified(3, '0');
        else
            r += c;
    }
    return r + '"';
}

} // namespace

QList<ClasseDescrita> DescreveClasses(const QByteArray &catalogo)
{
    QHash<QString, TabelaLida> porChave;
    for (const TabelaLida &t : leCatalogo(catalogo))
        porChave.insert(chave(t.alias, t.tabela), t);

    QList<ClasseDescrita> classes;
    for (const EntradaCatalogo &e : entradas()) {
        if (!e.temClasse)
            continue;
        const auto it = porChave.constFind(chave(e.alias, e.tabela));
        if (it == porChave.constEnd())
            continue;
        ClasseDescrita c;
        c.valorEnum = QStringLiteral("ttb") + e.prefixo + e.tabela;
        c.classe = QStringLiteral("T") + e.prefixo + e.tabela;
        QSet<QString> nomes;
        for (const auto &[coluna, tipo] : it->colunas) {
            PropriedadeDescrita p;
            p.coluna = coluna;
            p.propriedade = NomePropriedadeModelo(coluna);
            p.tipo = tipoPropriedade(tipo);
            bool omitir = false;
            for (const Excecao &x : kExcecoes) {
                if (e.alias != QLatin1String(x.alias) || e.tabela != QLatin1String(x.tabela) || coluna != QLatin1String(x.coluna))
                    continue;
                if (x.tipo == Excecao::Omitir)
                    omitir = true;
                else if (x.tipo == Excecao::Titulo)
                    p.titulo = QString::fromUtf8(x.texto);
                else
                    p.atributoAnterior = QString::fromUtf8(x.texto);
            }
            if (omitir)
                continue;
            if (nomes.contains(p.propriedade))
                throw ELumexo(QStringLiteral("Catálogo de tabelas: a tabela %1 tem duas colunas com a propriedade %2.")
                                  .arg(e.tabela, p.propriedade));
            nomes.insert(p.propriedade);
            c.propriedades.append(p);
        }
        classes.append(c);
    }
    return classes;
}

QByteArray EmiteFonte(const QList<ClasseDescrita> &classes)
{
    QByteArray s;
    s += "// Written by model_gerador from the schema catalogue. Do not edit.\n";
    s += "#include \"model/ClassesGeradas.h\"\n\n";
    s += "const ColunaGerada kColunasGeradas[] = {\n";
    int total = 0;
    for (const ClasseDescrita &c : classes) {
        s += "    // " + c.classe.toUtf8() + "\n";
        for (const PropriedadeDescrita &p : c.propriedades) {
            s += "    {" + literal(p.propriedade) + ", " + literal(p.coluna) + ", '" + p.tipo + "', "
                 + (p.titulo.isEmpty() ? QByteArray("nullptr") : literal(p.titulo)) + ", "
                 + (p.atributoAnterior.isEmpty() ? QByteArray("nullptr") : literal(p.atributoAnterior)) + "},\n";
            ++total;
        }
    }
    if (total == 0)
        s += "    {nullptr, nullptr, 0, nullptr, nullptr},\n";
    s += "};\n\nconst ClasseGerada kClassesGeradas[] = {\n";
    int primeira = 0;
    for (const ClasseDescrita &c : classes) {
        s += "    {" + c.valorEnum.toUtf8() + ", " + QByteArray::number(primeira) + ", "
             + QByteArray::number(c.propriedades.size()) + "},\n";
        primeira += int(c.propriedades.size());
    }
    if (classes.isEmpty())
        s += "    {TTabelas(0), 0, 0},\n";
    s += "};\n\nconst int kQuantidadeClassesGeradas = " + QByteArray::number(classes.size()) + ";\n";
    return s;
}
