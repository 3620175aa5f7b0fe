/*
 * Collects one entry per file of a batch run, as the batch's observer: ArquivoIniciado appends an
 * entry, ArquivoCarregado fills its key values and staged rows as JSON, and ArquivoConcluido sets
 * its final situation and marks it concluded. Once GuardaEmArquivo has been called, each new file
 * start moves the leading run of concluded entries to a temporary file in one QDataStream block,
 * so memory holds only the unfinished tail. ParaCada replays the file first and then the list in
 * memory, and both Totais and GravaJson walk the entries through it, so the summary and the array
 * see the same entries in the same order.
 */
#include "staging/RelatorioLote.h"

#include <QBuffer>
#include <QDataStream>
#include <QDate>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QLocale>
#include <cmath>
#include <vector>

#include "core/Currency.h"
#include "data/DataSetMemoria.h"
#include "nfe/NFeJson.h"
#include "staging/Preparacao.h"

namespace {

// Shortest text that reads back as the same double, e.g. 0.1 gives "0.1"; NaN and infinities,
// which JSON cannot hold, are written as 0.
QByteArray numero(double v)
{
    return std::isfinite(v) ? QByteArray::number(v, 'g', QLocale::FloatingPointShortest) : QByteArray("0");
}

// JSON text of one field value, chosen by the field's type: a null string gives "", a null number
// 0, and a null or invalid date or date-time null. A Currency value is read through Currency when
// the variant converts to it, and as a double otherwise. Types not listed here fall out of the
// switch and give null.
QByteArray valorJson(const QVariant &v, TFieldType tipo)
{
    switch (tipo) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
        return TextoJson(v.isNull() ? QString() : v.toString());
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        return QByteArray::number(v.isNull() ? qint64(0) : v.toLongLong());
    case TFieldType::ftFloat:
        return numero(v.isNull() ? 0.0 : v.toDouble());
    case TFieldType::ftCurrency:
        return numero(v.isNull() ? 0.0 : v.canConvert<Currency>() ? v.value<Currency>().toDouble() : v.toDouble());
    case TFieldType::ftDate:
        return v.isNull() || !v.toDate().isValid() ? QByteArray("null") : TextoJson(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    case TFieldType::ftDateTime:
        return v.isNull() || !v.toDateTime().isValid() ? QByteArray("null")
                                                      : TextoJson(v.toDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")));
    case TFieldType::ftBoolean:
        return v.toBool() ? QByteArray("true") : QByteArray("false");
    }
    return QByteArray("null");
}

// Index of a field of the dataset by name, or -1.
QString texto(const TDataSetMemoria &ds, const char *campo)
{
    // Text of the named field in the first row; empty when the field is missing or the dataset has
    // no rows.
    const int i = ds.FieldIndex(QString::fromLatin1(campo));
    return i < 0 || ds.IsEmpty() ? QString() : ds.ValorNaLinha(0, i).toString();
}

} // namespace

// Erro breaks out to the shared return, so Erro and any value outside the four cases both give
// "erro".
QString TRelatorioLote::NomeSituacao(TSituacaoArquivo situacao)
{
    switch (situacao) {
    case TSituacaoArquivo::Importado: return QStringLiteral("importado");
    case TSituacaoArquivo::Preparado: return QStringLiteral("preparado");
    case TSituacaoArquivo::Recusado: return QStringLiteral("recusado");
    case TSituacaoArquivo::Erro: break;
    }
    return QStringLiteral("erro");
}

// Reads every row by index through ValorNaLinha instead of moving a cursor. An inactive dataset,
// or an active one without rows, gives []; otherwise each row object sits on its own line,
// indented four spaces, and the closing bracket is indented two.
QByteArray TRelatorioLote::LinhasJson(const TDataSetMemoria &ds)
{
    if (!ds.Active())
        return "[]";
    QByteArray r = "[";
    // Each row repeats the same keys: quoted once per dataset ("Nome": with the separator before it).
    struct Chave {
        int campo;
        QByteArray texto;
    };
    // Lookup fields are left out. Only the first key has no leading comma, e.g. fields A and B
    // give the keys "A":  and , "B": , so each row object starts directly with its first key.
    std::vector<Chave> chaves;
    for (int c = 0; c < ds.FieldCount(); ++c)
        if (!ds.Field(c).Lookup)
            chaves.push_back({c, (chaves.empty() ? QByteArray() : QByteArray(", ")) + TextoJson(ds.Field(c).Name) + ": "});
    for (int l = 0; l < ds.RecordCount(); ++l) {
        r += l ? ",\n    {" : "\n    {";
        for (const Chave &k : chaves) {
            r += k.texto;
            r += valorJson(ds.ValorNaLinha(l, k.campo), ds.Field(k.campo).DataType);
        }
        r += '}';
    }
    r += ds.RecordCount() ? "\n  ]" : "]";
    return r;
}

namespace {

// The field order here and in operator>> must match one for one. Caminho and Concluida are not
// written, because only concluded entries ever reach the file.
QDataStream &operator<<(QDataStream &d, const TRelatorioLote::Entrada &e)
{
    return d << e.Arquivo << int(e.Situacao) << e.Motivo << e.Arquivado << e.Chave << e.Empresa << e.Numero << e.Serie
             << e.Destinatario << e.Valor << e.NotaC << e.NotaI << e.NotaR << e.NotaV;
}

QDataStream &operator>>(QDataStream &d, TRelatorioLote::Entrada &e)
{
    int situacao = 0;
    d >> e.Arquivo >> situacao >> e.Motivo >> e.Arquivado >> e.Chave >> e.Empresa >> e.Numero >> e.Serie >> e.Destinatario
        >> e.Valor >> e.NotaC >> e.NotaI >> e.NotaR >> e.NotaV;
    // The situation travels as an int and is cast back without a range check.
    e.Situacao = TSituacaoArquivo(situacao);
    return d;
}

} // namespace

TRelatorioLote::TRelatorioLote() = default;

TRelatorioLote::~TRelatorioLote() = default;

// A second call keeps the file already open. The file stays open for appends for as long as the
// report lives.
bool TRelatorioLote::GuardaEmArquivo()
{
    if (m_arquivo)
        return true;
    auto arquivo = std::make_unique<QTemporaryFile>();
    if (!arquivo->open())
        return false;
    m_arquivo = std::move(arquivo);
    return true;
}

// Flushes the write handle first, so that a second QFile opened on the same name sees every block
// written. Entries are decoded until the end of the file or the first read error. The entries
// still in memory are replayed afterwards, because only a leading prefix of the list is ever moved
// to the file.
void TRelatorioLote::ParaCada(const std::function<void(const Entrada &)> &f) const
{
    if (m_arquivo) {
        m_arquivo->flush();
        QFile leitura(m_arquivo->fileName());
        if (leitura.open(QIODevice::ReadOnly)) {
            QDataStream d(&leitura);
            while (!d.atEnd()) {
                Entrada e;
                d >> e;
                // A block cut short by an incomplete write stops the reading here, so no half-read
                // entry reaches f.
                if (d.status() != QDataStream::Ok)
                    break;
                f(e);
            }
        }
    }
    for (const Entrada &e : m_entradas)
        f(e);
}

void TRelatorioLote::ArquivoIniciado(int, int, const QString &caminho)
{
    // The files over so far go to disk, when the entries are kept there; those still waiting for
    // their group's commit stay, and so does everything after them, to keep the order.
    qsizetype prontas = 0;
    // Only the leading concluded entries move. For example, [concluded, concluded, waiting,
    // concluded] gives prontas = 2, and the last concluded entry stays in memory behind the
    // waiting one.
    while (prontas < m_entradas.size() && m_entradas[prontas].Concluida)
        ++prontas;
    if (m_arquivo && !m_arquivoFalhou && prontas > 0) {
        QByteArray bloco;
        {
            QDataStream d(&bloco, QIODevice::WriteOnly);
            for (qsizetype i = 0; i < prontas; ++i)
                d << m_entradas[i];
        }
        // The prefix leaves memory only when the whole block was written.
        if (m_arquivo->write(bloco) == bloco.size())
            m_entradas.remove(0, prontas);
        else
            m_arquivoFalhou = true; // what was written stays; memory holds the rest
    }
    // A new entry starts with situation Erro and "[]" for each dataset until the later callbacks
    // fill it.
    Entrada e;
    e.Arquivo = QFileInfo(caminho).fileName();
    e.Caminho = caminho;
    m_entradas.append(e);
}

// When no unfinished entry has this path, a new entry is appended unless the last entry is
// unfinished with an empty Caminho, in which case that entry is returned as it is. This way a load
// or a conclusion without a preceding ArquivoIniciado still lands on an entry.
TRelatorioLote::Entrada &TRelatorioLote::entrada(const QString &caminho)
{
    // The latest entry of the file still without its final situation.
    for (qsizetype i = m_entradas.size() - 1; i >= 0; --i)
        if (!m_entradas[i].Concluida && m_entradas[i].Caminho == caminho)
            return m_entradas[i];
    if (m_entradas.isEmpty() || m_entradas.last().Concluida || !m_entradas.last().Caminho.isEmpty())
        ArquivoIniciado(0, 0, caminho);
    return m_entradas.last();
}

// Does not touch the situation. When ComLinhas is false, the four row fields keep "[]"; a dataset
// the preparation lacks also gives "[]".
void TRelatorioLote::ArquivoCarregado(const QString &caminho, const TPreparacao &preparacao)
{
    Entrada &e = entrada(caminho);
    const TDatasetsPreparacao &d = preparacao.Datasets;
    const auto json = [&d](const char *nome) -> QByteArray {
        const QString n = QString::fromLatin1(nome);
        return d.Controlador(n) ? LinhasJson(d.Dataset(n)) : QByteArray("[]");
    };
    if (ComLinhas) {
        e.NotaC = json("NotaC");
        e.NotaI = json("NotaI");
        e.NotaR = json("NotaR");
        e.NotaV = json("NotaV");
    }
    // Key values come from the first NotaC row. A missing field leaves its text empty, and a
    // missing value field leaves Valor at 0.
    if (d.Controlador(QStringLiteral("NotaC"))) {
        const TDataSetMemoria &cab = d.NotaC();
        e.Chave = texto(cab, "Chave_Acesso_NFe");
        e.Empresa = texto(cab, "Codigo_da_Empresa");
        e.Numero = texto(cab, "Numero_do_Documento");
        e.Serie = texto(cab, "Serie_do_Documento");
        e.Destinatario = texto(cab, "Codigo");
        const int i = cab.FieldIndex(QStringLiteral("Valor_Nota_Fiscal"));
        e.Valor = i < 0 || cab.IsEmpty() ? 0.0 : cab.ValorNaLinha(0, i).toDouble();
    }
}

// Marking the entry concluded is what lets the next ArquivoIniciado move it to the temporary file.
void TRelatorioLote::ArquivoConcluido(const QString &caminho, const TResultadoArquivo &resultado)
{
    Entrada &e = entrada(caminho);
    e.Situacao = resultado.Situacao;
    e.Motivo = resultado.Motivo;
    e.Arquivado = resultado.Arquivado;
    e.Concluida = true;
}

// Every entry counts in Total. NaoArquivados counts only imported entries whose file was not
// archived, so it never exceeds Importados.
TRelatorioLote::Resumo TRelatorioLote::Totais() const
{
    Resumo r;
    ParaCada([&r](const Entrada &e) {
        ++r.Total;
        switch (e.Situacao) {
        case TSituacaoArquivo::Importado:
            ++r.Importados;
            if (!e.Arquivado)
                ++r.NaoArquivados;
            break;
        case TSituacaoArquivo::Preparado: ++r.Preparados; break;
        case TSituacaoArquivo::Recusado: ++r.Recusados; break;
        case TSituacaoArquivo::Erro: ++r.Erros; break;
        }
    });
    return r;
}

// Collects into a QBuffer the same text that GravaJson streams; GravaJson's success flag is not
// used here.
QByteArray TRelatorioLote::Json() const
{
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    GravaJson(b);
    return r;
}

// Builds and writes one entry object at a time as ParaCada replays the entries, then the summary,
// which replays them once more through Totais. Once a write fails, the && skips every later write,
// so nothing more reaches the device and the result is false.
bool TRelatorioLote::GravaJson(QIODevice &saida) const
{
    bool ok = saida.write("{\"arquivos\": [") >= 0;
    bool primeiro = true;
    ParaCada([&](const Entrada &e) {
        // primeiro also tells, after the loop, whether any entry was written: with none the array
        // closes as "[]", and with some the ] goes on a new line.
        QByteArray r = primeiro ? "\n {" : ",\n {";
        primeiro = false;
        r += "\"arquivo\": " + TextoJson(e.Arquivo);
        r += ", \"situacao\": " + TextoJson(NomeSituacao(e.Situacao));
        r += ", \"motivo\": " + TextoJson(e.Motivo);
        r += e.Arquivado ? ", \"arquivado\": true" : ", \"arquivado\": false";
        r += ", \"chave\": " + TextoJson(e.Chave);
        r += ", \"empresa\": " + TextoJson(e.Empresa);
        r += ", \"numero\": " + TextoJson(e.Numero);
        r += ", \"serie\": " + TextoJson(e.Serie);
        r += ", \"destinatario\": " + TextoJson(e.Destinatario);
        r += ", \"valor\": " + numero(e.Valor);
        // The dataset arrays are already JSON text, so they are spliced in unchanged.
        r += ",\n  \"notac\": " + e.NotaC;
        r += ",\n  \"notai\": " + e.NotaI;
        r += ",\n  \"notar\": " + e.NotaR;
        r += ",\n  \"notav\": " + e.NotaV;
        r += '}';
        ok = ok && saida.write(r) == r.size();
    });
    const Resumo t = Totais();
    QByteArray r = primeiro ? "]" : "\n]";
    r += ",\n\"resumo\": {\"total\": " + QByteArray::number(t.Total) + ", \"importados\": " + QByteArray::number(t.Importados)
        + ", \"preparados\": " + QByteArray::number(t.Preparados) + ", \"recusados\": " + QByteArray::number(t.Recusados)
        + ", \"erros\": " + QByteArray::number(t.Erros) + ", \"nao_arquivados\": " + QByteArray::number(t.NaoArquivados) + "}";
    // The erro key appears only when Erro is not empty.
    if (!Erro.isEmpty())
        r += ",\n\"erro\": " + TextoJson(Erro);
    r += "}\n";
    return ok && saida.write(r) == r.size();
}
