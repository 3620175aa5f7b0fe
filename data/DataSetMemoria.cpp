/*
 * Keeps a dataset's rows in memory as vectors of QVariant. Field definitions collect in m_defs and
 * become the live fields m_campos only at CreateDataSet. m_posicao maps each live field to its
 * storage column. Lookup fields have no column; their value is fetched from another dataset on
 * each read. Edits go into m_buffer until Post copies it into the row. Navigation, Append and
 * Locate first call CheckBrowseMode, which posts or cancels a pending edit. Display signals are
 * guarded by notifica(), except those that EnableControls replays. Handlers run through chama.
 */
#include "data/DataSetMemoria.h"

#include "core/Erro.h"
#include "data/ValorCampo.h"

#include <QSet>

namespace {

// The folded name is the key of m_porNome, of the lookup-name set and of the OnChange handlers.
QString chave(const QString &nome)
{
    return nome.toCaseFolded();
}

// Field names are compared without regard to case; folding character by character allocates
// nothing, which matters when a table of a hundred fields is defined for every file.
bool mesmoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// In both states the current row's values are read from and written to m_buffer.
bool editando(TDataSetState estado)
{
    return estado == TDataSetState::dsEdit || estado == TDataSetState::dsInsert;
}

// Memo fields are searched as text, like string fields.
bool ehTexto(TFieldType tipo)
{
    return tipo == TFieldType::ftString || tipo == TFieldType::ftMemo;
}

} // namespace

TDataSetMemoria::TDataSetMemoria(QObject *parent)
    : QObject(parent)
{
}

TDataSetMemoria::TDataSetMemoria(const QString &nome, QObject *parent)
    : QObject(parent)
{
    setObjectName(nome);
}

TDataSetMemoria::~TDataSetMemoria() = default;

QString TDataSetMemoria::contexto() const
{
    // Error messages name the dataset by its objectName when it has one.
    return objectName().isEmpty() ? QStringLiteral("conjunto de dados")
                                  : QStringLiteral("conjunto de dados ") + objectName();
}

void TDataSetMemoria::exigeAtivo() const
{
    if (m_estado == TDataSetState::dsInactive)
        throw ELumexo(QString::fromUtf8("Operação não permitida: o %1 está fechado.").arg(contexto()));
}

// For callers where an unknown name must throw rather than give -1.
int TDataSetMemoria::indiceOuErro(const QString &campo) const
{
    const int i = FieldIndex(campo);
    if (i < 0)
        throw ELumexo(QString::fromUtf8("Campo '%1' não encontrado no %2.").arg(campo, contexto()));
    return i;
}

QList<int> TDataSetMemoria::listaDeCampos(const QString &campos) const
{
    QList<int> indices;
    // Parts are trimmed and empty ones skipped. "Codigo; Nome" gives two indices, and "A;;B" gives
    // two. Each unknown name throws.
    for (const QString &parte : campos.split(u';')) {
        const QString nome = parte.trimmed();
        if (!nome.isEmpty())
            indices.append(indiceOuErro(nome));
    }
    // An empty list, or one of separators only, throws.
    if (indices.isEmpty())
        throw ELumexo(QString::fromUtf8("Pesquisa no %1: nenhum campo informado.").arg(contexto()));
    return indices;
}

// --- definitions ------------------------------------------------------------------------

QList<TFieldDef> TDataSetMemoria::FieldDefs() const
{
    QList<TFieldDef> defs;
    // Lookup definitions are left out, so only stored fields are reported.
    for (const TCampoMemoria &d : m_defs)
        if (!d.Lookup)
            defs.append(TFieldDef{d.Name, d.DataType, d.Size});
    return defs;
}

void TDataSetMemoria::AddFieldDef(const QString &nome, TFieldType tipo, int tamanho)
{
    if (nome.trimmed().isEmpty())
        throw ELumexo(QString::fromUtf8("Nome de campo vazio no %1.").arg(contexto()));
    // Duplicates are checked only among data fields. A lookup field of the same name is allowed,
    // and at CreateDataSet it hides this one.
    for (const TCampoMemoria &d : m_defs)
        if (!d.Lookup && mesmoNome(d.Name, nome))
            throw ELumexo(QString::fromUtf8("Campo '%1' já definido no %2.").arg(nome, contexto()));
    TCampoMemoria campo;
    campo.Name = nome;
    campo.DataType = tipo;
    // A size is kept only for ftString; any other type stores 0. Negative sizes become 0.
    campo.Size = tipo == TFieldType::ftString ? qMax(0, tamanho) : 0;
    m_defs.append(campo);
}

void TDataSetMemoria::AddLookupFieldDef(const QString &nome, int tamanho, const QString &keyFields,
                                        TDataSet *lookupDataSet, const QString &lookupKeyFields,
                                        const QString &lookupResultField)
{
    if (nome.trimmed().isEmpty())
        throw ELumexo(QString::fromUtf8("Nome de campo vazio no %1.").arg(contexto()));
    // Only presence is checked here. The key fields of this dataset are checked at CreateDataSet.
    // The lookup dataset's fields are not checked until a value is read.
    if (!lookupDataSet || keyFields.trimmed().isEmpty() || lookupKeyFields.trimmed().isEmpty()
        || lookupResultField.trimmed().isEmpty())
        throw ELumexo(QString::fromUtf8("Campo de consulta '%1' do %2: conjunto de dados, chaves ou campo de "
                                        "resultado não informados.")
                          .arg(nome, contexto()));
    for (const TCampoMemoria &d : m_defs)
        if (d.Lookup && mesmoNome(d.Name, nome))
            throw ELumexo(QString::fromUtf8("Campo '%1' já definido no %2.").arg(nome, contexto()));
    TCampoMemoria campo;
    campo.Name = nome;
    // A lookup field is always text of `tamanho` characters; valorLookup converts the result to
    // fit.
    campo.DataType = TFieldType::ftString;
    campo.Size = qMax(0, tamanho);
    campo.Lookup = true;
    campo.KeyFields = keyFields;
    campo.LookupDataSet = lookupDataSet;
    // For a QObject dataset a guard is kept as well. valorLookup gives null once the guard tests
    // false.
    if (auto *objeto = dynamic_cast<QObject *>(lookupDataSet)) {
        campo.LookupGuard = objeto;
        campo.LookupGuarded = true;
    }
    campo.LookupKeyFields = lookupKeyFields;
    campo.LookupResultField = lookupResultField;
    m_defs.append(campo);
}

void TDataSetMemoria::ClearFieldDefs()
{
    // Only the definitions are cleared; the live fields stay until the next CreateDataSet.
    m_defs.clear();
}

// --- life cycle -------------------------------------------------------------------------

void TDataSetMemoria::reinicia(const std::function<void()> &mudanca)
{
    // The change sits between VaiSerReiniciado and Reiniciado, so displays drop everything and
    // then read it anew.
    if (notifica())
        emit VaiSerReiniciado();
    mudanca();
    if (notifica())
        emit Reiniciado();
}

void TDataSetMemoria::descartaPendente()
{
    m_buffer.clear();
    m_modificado = false;
}

void TDataSetMemoria::CreateDataSet()
{
    // Build and check the new field list first, so a bad definition leaves the dataset as it was.
    QSet<QString> lookups;
    // Lookup names are gathered first, so that a data field with the same folded name can be
    // skipped below.
    for (const TCampoMemoria &d : m_defs)
        if (d.Lookup)
            lookups.insert(chave(d.Name));
    QList<TCampoMemoria> campos;
    QHash<QString, int> porNomeExato;
    for (const TCampoMemoria &d : m_defs) {
        if (!d.Lookup && !lookups.isEmpty() && lookups.contains(chave(d.Name)))
            continue; // shadowed by the lookup field of the same name
        porNomeExato.insert(d.Name, int(campos.size()));
        campos.append(d);
    }
    for (const TCampoMemoria &c : campos) {
        if (!c.Lookup)
            continue;
        // Every key of every lookup field must name a data field of the new list. A key that names
        // no field, or a lookup field, throws while the old fields and rows are still untouched.
        for (const QString &parte : c.KeyFields.split(u';')) {
            const QString nome = parte.trimmed();
            int i = -1;
            for (int k = 0; k < campos.size() && i < 0; ++k)
                if (mesmoNome(campos.at(k).Name, nome))
                    i = k;
            if (!nome.isEmpty() && (i < 0 || campos.at(i).Lookup))
                throw ELumexo(QString::fromUtf8("Campo de consulta '%1' do %2: campo chave '%3' não encontrado.")
                                  .arg(c.Name, contexto(), nome));
        }
    }

    // The field swap runs inside the reset, so displays see the new columns with no rows.
    esvazia(TDataSetState::dsBrowse, [&] {
        m_campos = campos;
        m_porNome.clear(); // built when a name in another case is first asked for
        m_porNomeVisto.clear();
        // Cached slots are cleared because their indices point into the old field list.
        m_recentes.fill(Recente{});
        m_porNomeExato = porNomeExato;
        m_posicao.clear();
        m_largura = 0;
        // Data fields get consecutive storage columns and lookup fields get -1. For fields A, L
        // (lookup) and B, the positions are 0, -1, 1 and the row width is 2.
        for (const TCampoMemoria &c : m_campos)
            m_posicao.append(c.Lookup ? -1 : m_largura++);
    });
}

void TDataSetMemoria::Open()
{
    // An open dataset keeps its fields and rows.
    if (m_estado == TDataSetState::dsInactive)
        CreateDataSet();
}

void TDataSetMemoria::Close()
{
    // Rows and any pending edit are discarded; the definitions stay.
    if (m_estado != TDataSetState::dsInactive)
        esvazia(TDataSetState::dsInactive);
}

void TDataSetMemoria::EmptyDataSet()
{
    exigeAtivo();
    // Rows and any pending edit are dropped without posting, and the state becomes browse even
    // from edit or insert.
    esvazia(TDataSetState::dsBrowse);
}

void TDataSetMemoria::Recomeca()
{
    // Handlers, OnChange entries, the disable count and the remembered insert row are cleared. The
    // count goes to 0 without the replay EnableControls would emit. An active dataset keeps its
    // live fields; only an inactive one picks up the current definitions.
    BeforePost = AfterPost = AfterInsert = AfterEdit = AfterCancel = BeforeDelete = AfterDelete = AfterScroll = {};
    m_aoAlterar.clear();
    m_desabilitado = 0;
    m_antesDaInclusao = -1;
    if (m_estado == TDataSetState::dsInactive)
        CreateDataSet();
    else
        esvazia(TDataSetState::dsBrowse);
}

void TDataSetMemoria::esvazia(TDataSetState estado, const std::function<void()> &antes)
{
    // The previous state is kept so that EstadoAlterado is emitted only when the state really
    // changes. DadosAlterados is always emitted.
    const TDataSetState anterior = m_estado;
    reinicia([&] {
        if (antes)
            antes();
        m_linhas.clear();
        descartaPendente();
        m_atual = -1;
        // m_atual of -1, with bof and eof both true, is how the code marks "no current row".
        m_bof = m_eof = true;
        m_estado = estado;
    });
    if (notifica()) {
        if (anterior != m_estado)
            emit EstadoAlterado();
        emit DadosAlterados(-1);
    }
}

// --- fields -----------------------------------------------------------------------------

int TDataSetMemoria::FieldIndex(const QString &nome) const
{
    // Code names its fields with the same few string objects over and over: remember where each one
    // led, by the address of its characters, and check the name (a plain compare, no hashing).
    const size_t vaga = size_t((quint64(reinterpret_cast<quintptr>(nome.constData())) * 0x9E3779B97F4A7C15ull) >> 56) % m_recentes.size();
    // The slot comes from the address of the name's characters: multiplied by the constant, top 8
    // bits kept, then taken modulo the slot count. A hit needs the same address, an index in range
    // and an exactly equal name. A stale slot, or an address reused by another string, therefore
    // just falls through to the full search.
    Recente &r = m_recentes[vaga];
    if (r.dados == nome.constData() && r.indice < m_campos.size() && m_campos.at(r.indice).Name == nome)
        return r.indice;
    const int i = indicePorNome(nome);
    // Only names that were found are cached; an unknown name is searched in full each time.
    if (i >= 0)
        r = Recente{nome.constData(), i};
    return i;
}

int TDataSetMemoria::indicePorNome(const QString &nome) const
{
    // Code names its fields as they were defined; folding the case of every name costs more than
    // the rest of a value's store.
    const auto exato = m_porNomeExato.constFind(nome);
    if (exato != m_porNomeExato.constEnd())
        return exato.value();
    // A name asked for in another case is folded once: the next time it is found as it is written.
    const auto visto = m_porNomeVisto.constFind(nome);
    if (visto != m_porNomeVisto.constEnd())
        return visto.value();
    // The folded map is built on first need and cleared by CreateDataSet.
    if (m_porNome.isEmpty())
        for (int i = 0; i < m_campos.size(); ++i)
            m_porNome.insert(chave(m_campos.at(i).Name), i);
    const int i = m_porNome.value(chave(nome), -1);
    // The cache of other-case spellings is capped at 4 × fields + 64 entries, for example 104 for
    // 10 fields. Past that, such names are still found, but by folding each time.
    if (i >= 0 && m_porNomeVisto.size() < 4 * m_campos.size() + 64)
        m_porNomeVisto.insert(nome, i);
    return i;
}

void TDataSetMemoria::defineAtributo(const QString &campo, const std::function<void(TCampoMemoria &)> &altera)
{
    bool achou = false;
    // Every definition matching case-insensitively is changed. A data definition and a lookup
    // definition of the same name both receive the attribute.
    for (TCampoMemoria &d : m_defs)
        if (mesmoNome(d.Name, campo)) {
            altera(d);
            achou = true;
        }
    // The live field is found separately, so a field defined but not yet created changes only its
    // definition. The change runs inside a reset, so displays reread the fields.
    const int i = FieldIndex(campo);
    if (i >= 0) {
        reinicia([&] { altera(m_campos[i]); });
        achou = true;
    }
    if (!achou)
        indiceOuErro(campo); // throws the unknown-field message
}

void TDataSetMemoria::SetDisplayLabel(const QString &campo, const QString &rotulo)
{
    defineAtributo(campo, [&](TCampoMemoria &c) { c.DisplayLabel = rotulo; });
}

void TDataSetMemoria::SetVisible(const QString &campo, bool visivel)
{
    defineAtributo(campo, [&](TCampoMemoria &c) { c.Visible = visivel; });
}

void TDataSetMemoria::SetReadOnly(const QString &campo, bool somenteLeitura)
{
    defineAtributo(campo, [&](TCampoMemoria &c) { c.ReadOnly = somenteLeitura; });
}

// --- values -----------------------------------------------------------------------------

QVariant TDataSetMemoria::Value(const QString &campo) const
{
    exigeAtivo();
    // With no current row (an empty dataset), ValorNaLinha gives a null value rather than
    // throwing.
    return ValorNaLinha(m_atual, indiceOuErro(campo));
}

QVariant TDataSetMemoria::ValorNaLinha(int linha, int campo) const
{
    // An out-of-range row or field gives null, not an error.
    if (campo < 0 || campo >= m_campos.size() || linha < 0 || linha >= m_linhas.size())
        return QVariant();
    const TCampoMemoria &c = m_campos.at(campo);
    if (c.Lookup)
        return valorLookup(linha, c);
    const int posicao = m_posicao.at(campo);
    // While editing, the current row is read from the buffer, so values set but not yet posted are
    // seen.
    if (linha == m_atual && editando(m_estado))
        return m_buffer.value(posicao);
    return m_linhas.at(linha).value(posicao);
}

QVariant TDataSetMemoria::valorLookup(int linha, const TCampoMemoria &campo) const
{
    // Null when the lookup dataset is absent, its guard is gone, or it is not open.
    if (!campo.LookupDataSet || (campo.LookupGuarded && !campo.LookupGuard) || !campo.LookupDataSet->Active())
        return QVariant();
    QVariantList chaves;
    for (const QString &parte : campo.KeyFields.split(u';')) {
        const QString nome = parte.trimmed();
        if (nome.isEmpty())
            continue;
        // Key values come from the same row, and from the buffer when that row is being edited.
        // Any null key gives null without searching. Key names were checked at CreateDataSet.
        const QVariant v = ValorNaLinha(linha, FieldIndex(nome));
        if (v.isNull())
            return QVariant();
        chaves.append(v);
    }
    // On a plain TDataSet the default Lookup moves that dataset's current row; TDataSetMemoria's
    // override does not.
    const QVariant resultado = campo.LookupDataSet->Lookup(campo.LookupKeyFields, chaves, campo.LookupResultField);
    // The result is converted exactly as SetValue converts a text field of Size characters; a
    // failed conversion gives null.
    return ValorCampo::converte(resultado, TFieldType::ftString, campo.Size, true).value_or(QVariant());
}

void TDataSetMemoria::SetValue(const QString &campo, const QVariant &valor)
{
    exigeAtivo();
    const int i = indiceOuErro(campo);
    const TCampoMemoria &c = m_campos.at(i);
    // Checks run in this order: open, known field, not a lookup, editing. Only after all of them
    // is the value converted.
    if (c.Lookup)
        throw ELumexo(QString::fromUtf8("O campo '%1' do %2 é de consulta e não pode ser alterado.")
                          .arg(c.Name, contexto()));
    if (!editando(m_estado))
        throw ELumexo(QString::fromUtf8("Não é possível alterar o campo '%1': o %2 não está em edição nem em "
                                        "inclusão.")
                          .arg(c.Name, contexto()));
    const auto convertido = ValorCampo::converte(valor, c.DataType, c.Size, true);
    if (!convertido)
        throw ELumexo(QString::fromUtf8("Valor '%1' inválido para o campo '%2' (%3) do %4.")
                          .arg(ValorCampo::texto(valor), c.Name, ValorCampo::nomeDoTipo(c.DataType), contexto()));
    m_buffer[m_posicao.at(i)] = *convertido;
    // Setting m_modificado makes CheckBrowseMode post the row rather than cancel it.
    m_modificado = true;
    const QString nome = c.Name; // the handler may re-create the dataset
    if (notifica())
        emit DadosAlterados(i);
    // Most datasets have no OnChange at all: no folding of the name for them.
    if (m_aoAlterar.isEmpty())
        return;
    // Handlers are keyed by the folded name, so one set for "codigo" fires for a change to
    // "Codigo".
    const TEventoCampo aoAlterar = m_aoAlterar.value(chave(nome));
    if (aoAlterar)
        aoAlterar(*this, nome);
}

// --- navigation -------------------------------------------------------------------------

void TDataSetMemoria::chama(const TEvento &evento, TDataSetMemoria &ds)
{
    const TEvento copia = evento; // the handler may replace itself
    if (copia)
        copia(ds);
}

void TDataSetMemoria::moveParaLinha(int linha)
{
    // AfterScroll runs even when notifications are off.
    m_atual = linha;
    if (notifica())
        emit DadosAlterados(-1);
    chama(AfterScroll, *this);
}

void TDataSetMemoria::First()
{
    exigeAtivo();
    // Any pending edit is posted or cancelled before moving. Cancelling an insert removes that row
    // first.
    CheckBrowseMode();
    m_bof = true;
    m_eof = m_linhas.isEmpty();
    if (!m_linhas.isEmpty())
        moveParaLinha(0);
}

void TDataSetMemoria::Next()
{
    exigeAtivo();
    CheckBrowseMode();
    if (m_linhas.isEmpty()) {
        m_bof = m_eof = true;
    } else if (m_atual < m_linhas.size() - 1) {
        m_bof = m_eof = false;
        moveParaLinha(m_atual + 1);
    } else {
        m_bof = false;
        m_eof = true;
    }
}

void TDataSetMemoria::Prior()
{
    exigeAtivo();
    CheckBrowseMode();
    if (m_linhas.isEmpty()) {
        m_bof = m_eof = true;
    } else if (m_atual > 0) {
        m_bof = m_eof = false;
        moveParaLinha(m_atual - 1);
    } else {
        m_bof = true;
        m_eof = false;
    }
}

void TDataSetMemoria::Last()
{
    exigeAtivo();
    CheckBrowseMode();
    m_eof = true;
    m_bof = m_linhas.isEmpty();
    if (!m_linhas.isEmpty())
        moveParaLinha(int(m_linhas.size()) - 1);
}

void TDataSetMemoria::SetRecNo(int recNo)
{
    exigeAtivo();
    CheckBrowseMode();
    // recNo counts from 1, so recNo 3 selects row index 2. On an empty dataset every recNo throws.
    if (recNo < 1 || recNo > m_linhas.size())
        throw ELumexo(QString::fromUtf8("Registro %1 inexistente no %2 (%3 registros).")
                          .arg(recNo)
                          .arg(contexto())
                          .arg(m_linhas.size()));
    m_bof = m_eof = false;
    // AfterScroll is not called when the row is already current.
    if (recNo - 1 != m_atual)
        moveParaLinha(recNo - 1);
}

int TDataSetMemoria::procura(const QList<int> &campos, const QVariantList &valores, int opcoes) const
{
    if (campos.size() != valores.size())
        throw ELumexo(QString::fromUtf8("Pesquisa no %1: %2 campo(s) e %3 valor(es).")
                          .arg(contexto())
                          .arg(campos.size())
                          .arg(valores.size()));
    // The options are bit flags and can be combined.
    const Qt::CaseSensitivity caixa = (opcoes & int(TLocateOption::loCaseInsensitive)) ? Qt::CaseInsensitive
                                                                                         : Qt::CaseSensitive;
    const bool parcial = opcoes & int(TLocateOption::loPartialKey);
    // The searched values in the form stored by each field; text is compared as text.
    QVariantList alvos;
    for (int k = 0; k < campos.size(); ++k) {
        const TCampoMemoria &c = m_campos.at(campos.at(k));
        // Text fields compare the value's text, so the number 12 searched in a text field matches
        // "12".
        if (ehTexto(c.DataType)) {
            alvos.append(ValorCampo::texto(valores.at(k)));
            continue;
        }
        const auto convertido = ValorCampo::converte(valores.at(k), c.DataType, c.Size, false);
        // A value that cannot be converted to the field's type ends the search with no match
        // instead of throwing.
        if (!convertido)
            return -1; // a value the field cannot hold matches no row
        alvos.append(*convertido);
    }
    for (int linha = 0; linha < m_linhas.size(); ++linha) {
        bool confere = true;
        for (int k = 0; k < campos.size() && confere; ++k) {
            const int campo = campos.at(k);
            const QVariant valor = ValorNaLinha(linha, campo);
            if (ehTexto(m_campos.at(campo).DataType)) {
                const QString texto = valor.toString();
                const QString alvo = alvos.at(k).toString();
                // Partial keys and case-insensitivity apply only to text fields: a text matches
                // when it starts with the searched text.
                confere = parcial ? texto.startsWith(alvo, caixa) : texto.compare(alvo, caixa) == 0;
            } else {
                confere = ValorCampo::iguais(valor, alvos.at(k));
            }
        }
        if (confere)
            return linha;
    }
    return -1;
}

bool TDataSetMemoria::Locate(const QString &campos, const QVariantList &valores, int opcoes)
{
    exigeAtivo();
    const QList<int> indices = listaDeCampos(campos);
    // A count mismatch throws before CheckBrowseMode, so a bad call neither posts nor cancels a
    // pending edit.
    if (indices.size() != valores.size())
        procura(indices, valores, opcoes); // throws the count message
    CheckBrowseMode();
    const int linha = procura(indices, valores, opcoes);
    if (linha < 0)
        return false;
    m_bof = m_eof = false;
    // bof and eof are cleared even when the found row is already current. No AfterScroll is called
    // then.
    if (linha != m_atual)
        moveParaLinha(linha);
    return true;
}

QVariant TDataSetMemoria::Lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultField)
{
    exigeAtivo();
    // Unlike Locate, this neither settles a pending edit nor moves. Because ValorNaLinha is used,
    // a row being edited is searched with its buffered values.
    const int resultado = indiceOuErro(resultField);
    const int linha = procura(listaDeCampos(keyFields), keyValues, 0);
    return linha < 0 ? QVariant() : ValorNaLinha(linha, resultado);
}

// --- editing ----------------------------------------------------------------------------

void TDataSetMemoria::mudaEstado(TDataSetState estado)
{
    // Signals only on a real change.
    if (estado == m_estado)
        return;
    m_estado = estado;
    if (notifica())
        emit EstadoAlterado();
}

void TDataSetMemoria::incluiEm(int posicao)
{
    // The row current before the insertion is kept so that Cancel can return to it.
    m_antesDaInclusao = m_atual;
    if (notifica())
        emit LinhaVaiSerInserida(posicao);
    // The new row is stored empty at once, so the row count and the position already include it
    // while it is being filled.
    m_linhas.insert(posicao, QVector<QVariant>(m_largura));
    m_buffer = QVector<QVariant>(m_largura);
    // Cleared, so an insert with no SetValue is cancelled, not posted, by CheckBrowseMode.
    m_modificado = false;
    m_atual = posicao;
    m_bof = m_eof = false;
    if (notifica())
        emit LinhaInserida(posicao);
    mudaEstado(TDataSetState::dsInsert);
    if (notifica())
        emit DadosAlterados(-1);
    chama(AfterInsert, *this);
    chama(AfterScroll, *this);
}

void TDataSetMemoria::Append()
{
    exigeAtivo();
    CheckBrowseMode();
    incluiEm(int(m_linhas.size()));
}

void TDataSetMemoria::Insert()
{
    exigeAtivo();
    CheckBrowseMode();
    // The new row goes before the current one, or at 0 when there is no current row.
    incluiEm(qMax(0, m_atual));
}

void TDataSetMemoria::Edit()
{
    exigeAtivo();
    // A second Edit while editing does nothing.
    if (editando(m_estado))
        return;
    // Edit on an empty dataset appends a row and leaves the state dsInsert, not dsEdit.
    if (m_linhas.isEmpty()) {
        Append();
        return;
    }
    m_buffer = m_linhas.at(m_atual);
    m_modificado = false;
    mudaEstado(TDataSetState::dsEdit);
    chama(AfterEdit, *this);
}

void TDataSetMemoria::Post()
{
    exigeAtivo();
    if (!editando(m_estado))
        throw ELumexo(QString::fromUtf8("Não é possível gravar: o %1 não está em edição nem em inclusão.")
                          .arg(contexto()));
    // BeforePost may throw, which leaves the row still in edit. It may also post or cancel the row
    // itself, which is detected next.
    chama(BeforePost, *this);
    if (!editando(m_estado))
        return; // the handler settled the row itself
    // The buffer replaces the stored row; descartaPendente then clears it.
    m_linhas[m_atual] = m_buffer;
    descartaPendente();
    mudaEstado(TDataSetState::dsBrowse);
    if (notifica()) {
        emit ValoresAlterados(m_atual);
        emit DadosAlterados(-1);
    }
    chama(AfterPost, *this);
}

void TDataSetMemoria::Cancel()
{
    // Cancel does not check that the dataset is open. An inactive dataset is never editing, so
    // nothing happens.
    if (!editando(m_estado))
        return;
    if (m_estado == TDataSetState::dsEdit) {
        // In edit mode the stored row was never touched, so dropping the buffer restores it.
        descartaPendente();
        mudaEstado(TDataSetState::dsBrowse);
        if (notifica()) {
            emit ValoresAlterados(m_atual);
            emit DadosAlterados(-1);
        }
        chama(AfterCancel, *this);
        return;
    }
    // A row never posted: it goes away and the row current before it comes back.
    const int posicao = m_atual;
    if (notifica())
        emit LinhaVaiSerRemovida(posicao);
    m_linhas.removeAt(posicao);
    descartaPendente();
    m_estado = TDataSetState::dsBrowse; // before the row signal, so displays read stored rows
    // The row current before the insert is restored, bounded to the remaining rows. Example: with
    // 5 rows and row 2 current, Insert puts the new row at 2; Cancel removes it and row 2 is
    // current again. If the dataset was empty, there is no current row.
    m_atual = m_linhas.isEmpty() ? -1 : qBound(0, m_antesDaInclusao, int(m_linhas.size()) - 1);
    m_bof = m_eof = m_linhas.isEmpty();
    if (notifica()) {
        emit LinhaRemovida(posicao);
        emit EstadoAlterado();
        emit DadosAlterados(-1);
    }
    chama(AfterCancel, *this);
    chama(AfterScroll, *this);
}

void TDataSetMemoria::Delete()
{
    exigeAtivo();
    if (m_estado == TDataSetState::dsInsert) {
        // Deleting a row never posted is the same as cancelling it.
        Cancel();
        return;
    }
    if (m_linhas.isEmpty())
        throw ELumexo(QString::fromUtf8("Não é possível excluir: o %1 está vazio.").arg(contexto()));
    // BeforeDelete runs before anything changes, so a throw from it leaves the row and any edit as
    // they were.
    chama(BeforeDelete, *this);
    const bool estavaEditando = m_estado == TDataSetState::dsEdit;
    // A pending edit is discarded, not posted, before the row goes.
    descartaPendente();
    m_estado = TDataSetState::dsBrowse;
    const int posicao = m_atual;
    if (notifica())
        emit LinhaVaiSerRemovida(posicao);
    m_linhas.removeAt(posicao);
    // The following row takes the deleted one's place. Deleting the last row makes the new last
    // row current: with 3 rows, deleting index 2 leaves index 1 current.
    m_atual = m_linhas.isEmpty() ? -1 : qMin(posicao, int(m_linhas.size()) - 1);
    m_bof = m_eof = m_linhas.isEmpty();
    if (notifica()) {
        emit LinhaRemovida(posicao);
        // Only a delete from dsEdit changes the state; from browse it stays browse.
        if (estavaEditando)
            emit EstadoAlterado();
        emit DadosAlterados(-1);
    }
    chama(AfterDelete, *this);
    chama(AfterScroll, *this);
}

void TDataSetMemoria::CheckBrowseMode()
{
    if (!editando(m_estado))
        return;
    // A changed row is posted, running BeforePost and AfterPost. An unchanged one is cancelled,
    // which for an insert removes the new row.
    if (m_modificado)
        Post();
    else
        Cancel();
}

// --- display notifications --------------------------------------------------------------

void TDataSetMemoria::DisableControls()
{
    // Calls are counted, and the state is remembered only at the outermost call.
    if (m_desabilitado++ == 0)
        m_estadoAoDesabilitar = m_estado;
}

void TDataSetMemoria::EnableControls()
{
    // An unmatched call is ignored. Only the call that brings the count back to 0 replays a full
    // reset, an EstadoAlterado if the state differs from the remembered one, and a data change.
    if (m_desabilitado == 0 || --m_desabilitado > 0)
        return;
    emit VaiSerReiniciado();
    emit Reiniciado();
    if (m_estado != m_estadoAoDesabilitar)
        emit EstadoAlterado();
    emit DadosAlterados(-1);
}

// --- events -----------------------------------------------------------------------------

void TDataSetMemoria::SetOnChange(const QString &campo, TEventoCampo evento)
{
    // A null handler removes the entry. The field name is not checked against the fields.
    if (evento)
        m_aoAlterar.insert(chave(campo), std::move(evento));
    else
        m_aoAlterar.remove(chave(campo));
}

TDataSetMemoria::TEventoCampo TDataSetMemoria::OnChange(const QString &campo) const
{
    // An empty handler is returned when none is set for that folded name.
    return m_aoAlterar.value(chave(campo));
}
