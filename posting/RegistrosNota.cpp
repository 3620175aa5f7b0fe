/*
 * Copies the staged invoice's header, items, referenced documents and installments into the ERP
 * tables NOTAC, NOTAI, NOTAR and NOTAV, and updates the customer's purchase record. Each Grava
 * method first calls preparaCopia, which fetches or works out a Mapa pairing the table's columns
 * with the staged fields. It then positions the table through localizaOuInclui, lets copia convert
 * and write every mapped value, sets the columns it writes itself and saves through the posting's
 * Salva. Pairings are cached per thread and rechecked against both layouts before reuse, and item
 * rows can skip their lookup within one exclusive transaction.
 */
#include "posting/RegistrosNota.h"

#include <map>
#include <tuple>

#include "core/Bibliot.h"
#include "data/DataSetMemoria.h"
#include "data/RotinasDataSet.h"

using ValoresPostagem::texto;

namespace {
// The three key fields every staged dataset carries, in the order the tables' keys take them:
// company, document number, series.
const QString kEmpresa = QStringLiteral("Codigo_da_Empresa");
const QString kNumero = QStringLiteral("Numero_do_Documento");
const QString kSerie = QStringLiteral("Serie_do_Documento");
// Day zero of the date scale: what an empty date-time is stored as.
const QDate kDiaZero(1899, 12, 30);
}

// A pairing of a staged dataset with a table, and the two layouts it was worked out from.
struct TRegistrosNota::Mapa {
    QStringList colunasTabela; // every column of the table, in order
    // One type letter per column, parallel to colunasTabela; confere compares both, including
    // columns that are never written.
    QByteArray tiposTabela;
    // Field indices in colunas only mean something for a TDataSetMemoria, so a pairing is never
    // shared between the two kinds of dataset.
    bool emMemoria = false;
    QStringList camposOrigem; // every field of the in-memory dataset, in order
    QList<Coluna> colunas;
};

namespace {
// The pairings in use, by kind of row, table layout and staged dataset. The addresses only pick
// the entry: a pairing is checked against both layouts before it is used.
using ChaveMapa = std::tuple<int, const void *, const void *>;
// Being thread_local, each thread keeps its own cache and needs no locking; entries are shared
// with the objects through shared_ptr.
std::map<ChaveMapa, std::shared_ptr<const TRegistrosNota::Mapa>> &mapas()
{
    thread_local std::map<ChaveMapa, std::shared_ptr<const TRegistrosNota::Mapa>> m;
    return m;
}

QStringList camposDe(const TDataSetMemoria &ds)
{
    QStringList nomes;
    nomes.reserve(ds.FieldCount());
    for (int i = 0; i < ds.FieldCount(); ++i)
        nomes << ds.Field(i).Name;
    return nomes;
}
}

// Fills c.mapa once per object. A cached pairing under the same kind, schema address and dataset
// address is reused only when confere finds the same table columns and types and, for an in-memory
// dataset, the same field names in order; otherwise a new one is built and replaces the entry.
void TRegistrosNota::preparaCopia(Copia &c, Registro qual, TTabelaErp &t, const TDataSet &origem, const QSet<QString> &naoEscritas,
                                  const QSet<QString> &precisaoMoeda)
{
    if (c.mapa) // an object copies one invoice: its datasets keep their layout meanwhile
        return;
    const TabelaEsquema &esquema = t.Esquema();
    const auto *memoria = dynamic_cast<const TDataSetMemoria *>(&origem);
    // Example: a table that gained a column since caching differs in size, so the cached pairing
    // is rejected and rebuilt.
    auto confere = [&](const Mapa &m) {
        if (m.emMemoria != (memoria != nullptr) || m.colunasTabela.size() != esquema.colunas.size())
            return false;
        for (qsizetype k = 0; k < esquema.colunas.size(); ++k)
            if (esquema.colunas[k].nome != m.colunasTabela[k] || esquema.colunas[k].tipo != m.tiposTabela[k])
                return false;
        if (!memoria)
            return true;
        if (memoria->FieldCount() != m.camposOrigem.size())
            return false;
        for (int k = 0; k < memoria->FieldCount(); ++k)
            if (memoria->Field(k).Name != m.camposOrigem[k])
                return false;
        return true;
    };
    auto &mapasUsados = mapas();
    const ChaveMapa chave{int(qual), &esquema, &origem};
    const auto achado = mapasUsados.find(chave);
    if (achado != mapasUsados.end() && confere(*achado->second)) {
        c.mapa = achado->second;
        return;
    }
    auto m = std::make_shared<Mapa>();
    m->emMemoria = memoria != nullptr;
    // Every column enters the layout record, even one in naoEscritas, so the layout check still
    // covers it; only written columns get a Coluna.
    for (const ColunaEsquema &col : esquema.colunas) {
        m->colunasTabela << col.nome;
        m->tiposTabela += col.tipo;
        if (naoEscritas.contains(col.nome))
            continue;
        const QString campo = AjustaNomeCampo(col.nome);
        if (!origem.HasField(campo)) // the first access names the missing field, as the dataset does
            origem.Value(campo);
        // The index is looked up once here; for any other dataset it is -1 and copia reads by
        // name.
        m->colunas.append({col.nome, campo, memoria ? memoria->FieldIndex(campo) : -1, col.tipo, precisaoMoeda.contains(col.nome)});
    }
    if (memoria)
        m->camposOrigem = camposDe(*memoria);
    // Clearing drops only the cache: objects already holding a pairing keep it alive through their
    // shared_ptr.
    if (mapasUsados.size() > 64) // datasets and tables of sessions long gone
        mapasUsados.clear();
    mapasUsados[chave] = m;
    c.mapa = std::move(m);
}

// Writes every mapped column of the staged dataset's current row into the destination's current
// record; callers put the destination in edit or append state first.
void TRegistrosNota::copia(const Copia &c, const TDataSet &origem, TTabelaErp &destino)
{
    // The in-memory dataset is read by field index; a closed one goes by name, which raises its error.
    const auto *memoria = c.mapa->emMemoria ? dynamic_cast<const TDataSetMemoria *>(&origem) : nullptr;
    if (memoria && !memoria->Active())
        memoria = nullptr;
    // RecNo counts from 1 and ValorNaLinha from 0: record 3 is row 2.
    const int linha = memoria ? memoria->RecNo() - 1 : -1;
    for (const Coluna &col : c.mapa->colunas) {
        const QVariant v = memoria && col.indice >= 0 ? memoria->ValorNaLinha(linha, col.indice) : origem.Value(col.campo);
        QVariant valor;
        switch (col.tipo) {
        case 'S':
        case 'I':
            valor = ValoresPostagem::inteiro(v);
            break;
        case 'D':
        case 'T':
            valor = ValoresPostagem::colunaData(ValoresPostagem::data(v));
            break;
        case '$':
            valor = QVariant::fromValue(ValoresPostagem::moeda(v));
            break;
        case 'N':
            valor = col.precisaoMoeda ? ValoresPostagem::quatroDecimais(ValoresPostagem::numero(v)) : ValoresPostagem::numero(v);
            break;
        default:
            valor = texto(v);
            break;
        }
        destino.SetValue(col.nome, valor);
    }
}

// A found row goes through Edita, which returns false on a refusal or throws ERegistroBloqueado
// after waiting on another station's lock; a missing row is appended and true returned.
bool TRegistrosNota::localizaOuInclui(TTabelaErp &t, const QVariantList &chave)
{
    if (!t.Active())
        t.Open();
    if (t.FindKey(chave))
        return m_p.Edita(t); // a row another station holds is refused like its save
    t.Append();
    return true;
}

// The table is closed on both returns, so the next header opens it anew; proprias are kept out of
// the copy because they are set right after it.
bool TRegistrosNota::GravaNotaC()
{
    TDataSet &c = *m_p.nota.NotaC;
    TTabelaErp &t = m_p.dm.NotaC;
    static const QSet<QString> precisao = {QStringLiteral("Taxa de Desconto"), QStringLiteral("Taxa de Desconto Servico"),
                                           QStringLiteral("Aliquota BCFrete Nota"), QStringLiteral("Aliquota BCICMS Frete"),
                                           QStringLiteral("Aliquota de ICMS Frete"), QStringLiteral("Peso Bruto"),
                                           QStringLiteral("Peso Liquido")};
    static const QSet<QString> proprias = {QStringLiteral("Observacao na Nota Fiscal"), QStringLiteral("Sistema Gerador")};
    preparaCopia(m_notaC, Registro::NotaC, t, c, proprias, precisao);
    if (!localizaOuInclui(t, {texto(c.Value(kEmpresa)), texto(c.Value(kNumero)), texto(c.Value(kSerie))})) {
        t.Close();
        return false;
    }
    copia(m_notaC, c, t);
    t.SetValue(QStringLiteral("Observacao na Nota Fiscal"), m_p.nota.Observacao);
    t.SetValue(QStringLiteral("Sistema Gerador"), QStringLiteral("IX"));
    const bool gravou = m_p.Salva(t);
    t.Close();
    return gravou;
}

// Changes the staging dataset itself before GravaNotaI copies it, so the item carries the header's
// key and GravaNotaI looks up the right rows.
void TRegistrosNota::PreparaItem()
{
    TDataSet &i = *m_p.nota.NotaI;
    EditaSeNecessario(i);
    i.SetValue(kEmpresa, m_p.nota.NotaC->Value(kEmpresa));
    i.SetValue(kNumero, m_p.nota.NotaC->Value(kNumero));
    i.SetValue(kSerie, m_p.nota.NotaC->Value(kSerie));
    // Example: a type other than C taxed "N" gets rate, base and tax set to zero; a type C item
    // keeps its values.
    if (texto(i.Value(QStringLiteral("Tipo_do_Item"))) != QLatin1String("C")
        && texto(i.Value(QStringLiteral("Tributacao_de_ISSQN"))) == QLatin1String("N")) {
        i.SetValue(QStringLiteral("Aliquota_de_ISSQN"), 0.0);
        i.SetValue(QStringLiteral("ISSQN_BC"), 0.0);
        i.SetValue(QStringLiteral("Valor_do_ISSQN"), 0.0);
    }
    if (texto(i.Value(QStringLiteral("CSOSN"))) == QLatin1String("0"))
        i.SetValue(QStringLiteral("CSOSN"), QString());
    GravaSeNecessario(i);
}

// The table is left open on every return, as the stock step after it works on it.
bool TRegistrosNota::GravaNotaI()
{
    TDataSet &i = *m_p.nota.NotaI;
    TTabelaErp &t = m_p.dm.NotaI;
    static const QSet<QString> naoEscritas = {QStringLiteral("ICMS_ST_Valor_Retido")};
    static const QSet<QString> precisao = {QStringLiteral("Taxa Desconto Total")};
    preparaCopia(m_notaI, Registro::NotaI, t, i, naoEscritas, precisao);
    const QVariantList nota = {texto(i.Value(kEmpresa)), texto(i.Value(kNumero)), texto(i.Value(kSerie))};
    const qint64 item = ValoresPostagem::inteiro(i.Value(QStringLiteral("Item_do_Documento")));
    // An invoice with no item rows in the ERP: one look for all its items instead of one each.
    bool novo = false;
    // The shortcut is only taken inside an exclusive transaction (nonzero id); otherwise every
    // item goes through the keyed lookup.
    if (m_p.dm.Sessao().transacaoExclusiva() != 0) {
        // The transaction id is part of what was checked, so a new transaction for the same
        // invoice looks again.
        const QVariantList verificada = nota + QVariantList{m_p.dm.Sessao().transacaoExclusiva()};
        if (m_notaVerificada != verificada) {
            m_itensIncluidos.clear();
            if (!t.Active())
                t.Open();
            // FindKey on the three-field prefix: no row at all for this invoice lets each item be
            // appended without its own lookup.
            m_semItens = !t.FindKey(nota);
            m_notaVerificada = verificada;
        }
        // An item number this object already added is looked up instead, so a repeat edits the row
        // just appended. Example: items 1, 2, 1 append twice, then edit item 1.
        novo = m_semItens && !m_itensIncluidos.contains(item);
    }
    if (novo) {
        if (!t.Active())
            t.Open();
        t.Append();
    } else if (!localizaOuInclui(t, nota + QVariantList{item})) {
        return false;
    }
    copia(m_notaI, i, t);
    if (!m_p.Salva(t))
        return false;
    // Recorded only after a successful save, so a refused item is never counted as present.
    m_itensIncluidos.insert(item);
    return true;
}

// Sequencia enters the key as an integer here, while GravaNotaV passes it as text.
bool TRegistrosNota::GravaNotaR()
{
    TDataSet &r = *m_p.nota.NotaR;
    TTabelaErp &t = m_p.dm.NotaR;
    preparaCopia(m_notaR, Registro::NotaR, t, r, {}, {});
    if (!localizaOuInclui(t, {texto(r.Value(kEmpresa)), texto(r.Value(kNumero)), texto(r.Value(kSerie)),
                              ValoresPostagem::inteiro(r.Value(QStringLiteral("Sequencia")))})) {
        t.Close();
        return false;
    }
    copia(m_notaR, r, t);
    const bool gravou = m_p.Salva(t);
    t.Close();
    return gravou;
}

bool TRegistrosNota::GravaNotaV()
{
    TDataSet &v = *m_p.nota.NotaV;
    TTabelaErp &t = m_p.dm.NotaV;
    static const QSet<QString> proprias = {QStringLiteral("Duplicata_DtLimDesconto")};
    // Duplicata_DtLimDesconto stays out of the copy: the write below stores day zero for an empty
    // or invalid date instead.
    preparaCopia(m_notaV, Registro::NotaV, t, v, proprias, {});
    if (!localizaOuInclui(t, {texto(v.Value(kEmpresa)), texto(v.Value(kNumero)), texto(v.Value(kSerie)),
                              texto(v.Value(QStringLiteral("Sequencia")))}))
        return false;
    copia(m_notaV, v, t);
    const QDate limite = ValoresPostagem::data(v.Value(QStringLiteral("Duplicata_DtLimDesconto")));
    t.SetValue(QStringLiteral("Duplicata_DtLimDesconto"), limite.isValid() ? limite : kDiaZero);
    return m_p.Salva(t);
}

// Writes with Edit and Post directly, each edit through ComEspera for rows other stations hold; a
// refused Post raises instead of returning false. Each rule below posts on its own, so one call
// may post up to four times.
void TRegistrosNota::AtualizaFichaCli()
{
    TTabelaErp &f = m_p.dm.FichaCli;
    const Currency valor = m_p.CMoeda(QStringLiteral("Valor_Nota_Fiscal"));
    const QDate emissao = m_p.CData(QStringLiteral("Data_de_Emissao"));
    const QVariant e = ValoresPostagem::colunaData(emissao);
    const QVariant v = QVariant::fromValue(valor);
    if (!f.Active())
        f.Open();
    // A new customer row gets this invoice as its first purchase at once; the checks below then
    // read the row the table stands on.
    if (!f.FindKey({m_p.C(QStringLiteral("Codigo"))})) {
        f.Append();
        f.SetValue(QStringLiteral("Codigo"), m_p.C(QStringLiteral("Codigo")));
        f.SetValue(QStringLiteral("Data da Primeira Compra"), e);
        f.SetValue(QStringLiteral("Valor da Primeira Compra"), v);
        f.Post();
    }
    auto data = [&](const char *coluna) { return ValoresPostagem::data(f.Value(QString::fromLatin1(coluna))); };
    if (!data("Data da Primeira Compra").isValid()) {
        m_p.ComEspera(f, [&] { f.Edit(); });
        f.SetValue(QStringLiteral("Data da Primeira Compra"), e);
        f.SetValue(QStringLiteral("Valor da Primeira Compra"), v);
        f.Post();
    }
    // An equal value also rewrites: with Maior Fatura 100 and this invoice 100, the date of the
    // largest moves to this emission.
    if (ValoresPostagem::moeda(f.Value(QStringLiteral("Maior Fatura"))) <= valor) {
        m_p.ComEspera(f, [&] { f.Edit(); });
        f.SetValue(QStringLiteral("Maior Fatura"), v);
        f.SetValue(QStringLiteral("Data da Maior Fatura"), e);
        f.Post();
    }
    // An empty date is day zero, never later than the emission.
    const QDate ultima = data("Data da Ultima Compra");
    // Example: last purchase on the 10th with emission on the 5th keeps the row; last purchase on
    // the 5th or empty, with emission on the 10th, takes this invoice; a valid last purchase with
    // an invalid emission is kept.
    const bool ultimaPosterior = ultima.isValid() && (!emissao.isValid() || ultima > emissao);
    if (!ultimaPosterior) {
        m_p.ComEspera(f, [&] { f.Edit(); });
        f.SetValue(QStringLiteral("Data da Ultima Compra"), e);
        f.SetValue(QStringLiteral("Valor da Ultima Compra"), v);
        f.Post();
    }
}
