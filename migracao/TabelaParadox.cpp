/*
 * Reads a legacy table file (.DB, with an optional .MB memo file) directly from its bytes. abre
 * opens the files as FonteBytes sources, the constructor parses and validates the header through
 * leCabecalho, and percorre walks the chain of data blocks, turning each field of each record into
 * a ValorParadox through valor and leBlob. Password-protected tables are read record by record
 * through pxlib instead. Every inconsistency found is raised as EParadoxDanificado through
 * danificado, so callers see one exception type for damage.
 */
#include "migracao/TabelaParadox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace {

// The little-endian readers serve the header, block headers and memo structures; the big-endian
// ones serve field values, which are stored most significant byte first.
quint16 u16le(const unsigned char *p) { return quint16(p[0] | (p[1] << 8)); }
quint32 u32le(const unsigned char *p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
quint16 u16be(const unsigned char *p) { return quint16((p[0] << 8) | p[1]); }
quint32 u32be(const unsigned char *p) { return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]); }
quint64 u64be(const unsigned char *p) { return (quint64(u32be(p)) << 32) | u32be(p + 4); }

// Memo file blocks are 4096 bytes; leBlob requires every block position to be a multiple of it.
constexpr int kBlocoMemo = 4096;

// Reads byte ranges of a file opened read-only. The size is taken once at open, and every read is
// checked against it.
class FonteArquivo : public FonteBytes {
public:
    explicit FonteArquivo(const QString &caminho) : m_arquivo(caminho) {}
    bool abre(QString &erro)
    {
        if (!m_arquivo.open(QIODevice::ReadOnly)) {
            erro = m_arquivo.errorString();
            return false;
        }
        m_tamanho = m_arquivo.size();
        return true;
    }
    qint64 tamanho() const override { return m_tamanho; }
    bool le(qint64 pos, char *destino, qint64 n) override
    {
        // Written as n > m_tamanho - pos rather than pos + n > m_tamanho, so a huge n cannot
        // overflow. A read ending exactly at the end is allowed, and a short read fails.
        if (pos < 0 || n < 0 || pos > m_tamanho || n > m_tamanho - pos)
            return false;
        if (!m_arquivo.seek(pos))
            return false;
        return m_arquivo.read(destino, n) == n;
    }

private:
    QFile m_arquivo;
    qint64 m_tamanho = 0;
};

// Holds the bytes in memory, with the same bounds rules as FonteArquivo.
class FonteMemoria : public FonteBytes {
public:
    explicit FonteMemoria(QByteArray dados) : m_dados(std::move(dados)) {}
    qint64 tamanho() const override { return m_dados.size(); }
    bool le(qint64 pos, char *destino, qint64 n) override
    {
        if (pos < 0 || n < 0 || pos > m_dados.size() || n > m_dados.size() - pos)
            return false;
        std::memcpy(destino, m_dados.constData() + pos, size_t(n));
        return true;
    }

private:
    QByteArray m_dados;
};

// Bytes a field of this type takes in the record; 0 for a type this reader does not know or a
// size the type cannot have.
int tamanhoNoRegistro(quint8 tipo, int tamanhoCabecalho)
{
    // Checks the declared size of a field against its type. For example, a short integer (0x03)
    // must declare 2, and a BCD (0x17) always takes 17 bytes, because its header byte is the count
    // of decimals. Memo-like types need at least 10 bytes, since leBlob reads its pointer and
    // length from the last 10.
    switch (tipo) {
    case 0x01: // alpha
    case 0x18: // bytes
        return tamanhoCabecalho >= 1 ? tamanhoCabecalho : 0;
    case 0x02: case 0x04: case 0x14: case 0x16: return tamanhoCabecalho == 4 ? 4 : 0;
    case 0x03: return tamanhoCabecalho == 2 ? 2 : 0;
    case 0x05: case 0x06: case 0x15: return tamanhoCabecalho == 8 ? 8 : 0;
    case 0x09: return tamanhoCabecalho == 1 ? 1 : 0;
    case 0x17: return tamanhoCabecalho <= 32 ? 17 : 0; // the header holds the decimals
    case 0x0C: case 0x0D: case 0x0E: case 0x0F: case 0x10: return tamanhoCabecalho >= 10 ? tamanhoCabecalho : 0;
    default: return 0;
    }
}

// Turns the header's version byte into the text shown to a person; 3 and below read as 3.0, and 12
// and above as 7.x.
QString versaoTexto(int v)
{
    if (v <= 3) return QStringLiteral("3.0");
    if (v == 4) return QStringLiteral("3.5");
    if (v <= 9) return QStringLiteral("4.x");
    if (v <= 11) return QStringLiteral("5.x");
    return QStringLiteral("7.x");
}

// The code page that went with a sort order in files without a code page in the header.
int paginaDaOrdem(int ordem)
{
    // Only one sort order is tied to a code page here; any other yields 0, meaning no page is
    // known.
    switch (ordem) {
    case 0xC0: return 866;
    default: return 0;
    }
}

// PX_boot runs once per process, under a mutex, so concurrent first readers do not both call it.
void bootPxlib()
{
    static QMutex mutex;
    static bool feito = false;
    QMutexLocker trava(&mutex);
    if (!feito) {
        PX_boot();
        feito = true;
    }
}

// Acts as the pxlib error handler: it copies the message into the QString given as user data,
// replacing any earlier one, so the danificado texts show the latest message.
void erroPxlib(pxdoc_t *, int, const char *msg, void *dados)
{
    if (dados && msg)
        *static_cast<QString *>(dados) = QString::fromLocal8Bit(msg).trimmed();
}

} // namespace

// Returns null, with erro holding QFile's message, when the file cannot be opened.
std::unique_ptr<FonteBytes> FonteBytes::arquivo(const QString &caminho, QString &erro)
{
    auto f = std::make_unique<FonteArquivo>(caminho);
    if (!f->abre(erro))
        return nullptr;
    return f;
}

std::unique_ptr<FonteBytes> FonteBytes::memoria(QByteArray dados)
{
    return std::make_unique<FonteMemoria>(std::move(dados));
}

QString CampoParadox::letra() const
{
    switch (tipo) {
    case 0x01: return QStringLiteral("A");
    case 0x02: return QStringLiteral("D");
    case 0x03: return QStringLiteral("S");
    case 0x04: return QStringLiteral("I");
    case 0x05: return QStringLiteral("$");
    case 0x06: return QStringLiteral("N");
    case 0x09: return QStringLiteral("L");
    case 0x0C: return QStringLiteral("M");
    case 0x0D: return QStringLiteral("B");
    case 0x0E: return QStringLiteral("F");
    case 0x0F: return QStringLiteral("O");
    case 0x10: return QStringLiteral("G");
    case 0x14: return QStringLiteral("T");
    case 0x15: return QStringLiteral("@");
    case 0x16: return QStringLiteral("+");
    case 0x17: return QStringLiteral("#");
    case 0x18: return QStringLiteral("Y");
    default: return QStringLiteral("?");
    }
}

QString CampoParadox::nomeTipo() const
{
    switch (tipo) {
    case 0x01: return QStringLiteral("alfanumérico");
    case 0x02: return QStringLiteral("data");
    case 0x03: return QStringLiteral("inteiro curto");
    case 0x04: return QStringLiteral("inteiro longo");
    case 0x05: return QStringLiteral("moeda");
    case 0x06: return QStringLiteral("número");
    case 0x09: return QStringLiteral("lógico");
    case 0x0C: return QStringLiteral("memo");
    case 0x0D: return QStringLiteral("binário");
    case 0x0E: return QStringLiteral("memo formatado");
    case 0x0F: return QStringLiteral("OLE");
    case 0x10: return QStringLiteral("gráfico");
    case 0x14: return QStringLiteral("hora");
    case 0x15: return QStringLiteral("data e hora");
    case 0x16: return QStringLiteral("autoincremento");
    case 0x17: return QStringLiteral("BCD");
    case 0x18: return QStringLiteral("bytes");
    default: return QStringLiteral("desconhecido");
    }
}

// Types 0x0C through 0x10 (memo, binary, formatted memo, OLE, graphic) keep their value partly or
// wholly outside the record.
bool CampoParadox::ehBlob() const
{
    return tipo >= 0x0C && tipo <= 0x10;
}

// The header is parsed here, so every constructed TabelaParadox has passed the header checks.
// paginaForcada > 0 overrides the code page.
TabelaParadox::TabelaParadox(const QString &arquivo, std::unique_ptr<FonteBytes> db, std::unique_ptr<FonteBytes> mb, int paginaForcada)
    : m_arquivo(arquivo), m_db(std::move(db)), m_mb(std::move(mb))
{
    leCabecalho(paginaForcada);
}

TabelaParadox::~TabelaParadox() = default;

// Looks beside the .DB for a file with the same base name and the extension .MB in any case;
// completeBaseName drops only the last suffix. The result is empty when none exists.
QString TabelaParadox::arquivoMemo(const QString &arquivoDb)
{
    const QFileInfo info(arquivoDb);
    const QString procurado = info.completeBaseName() + QStringLiteral(".MB");
    const QDir pasta = info.absoluteDir();
    for (const QString &nome : pasta.entryList(QDir::Files | QDir::Hidden))
        if (nome.compare(procurado, Qt::CaseInsensitive) == 0)
            return pasta.filePath(nome);
    return {};
}

// A missing memo file is no error here; it only fails in leBlob, when a value actually points into
// it. A memo file that exists but cannot be opened is an error.
std::unique_ptr<TabelaParadox> TabelaParadox::abre(const QString &arquivoDb, int paginaForcada)
{
    QString erro;
    auto db = FonteBytes::arquivo(arquivoDb, erro);
    if (!db)
        throw EParadoxDanificado(QStringLiteral("Não foi possível abrir a tabela %1: %2").arg(QDir::toNativeSeparators(arquivoDb), erro));
    std::unique_ptr<FonteBytes> mb;
    const QString memo = arquivoMemo(arquivoDb);
    if (!memo.isEmpty()) {
        mb = FonteBytes::arquivo(memo, erro);
        if (!mb)
            throw EParadoxDanificado(QStringLiteral("Não foi possível abrir o arquivo de memos %1: %2").arg(QDir::toNativeSeparators(memo), erro));
    }
    return std::make_unique<TabelaParadox>(arquivoDb, std::move(db), std::move(mb), paginaForcada);
}

// Always throws, and callers rely on it never returning.
void TabelaParadox::danificado(const QString &motivo) const
{
    throw EParadoxDanificado(QStringLiteral("A tabela %1 está danificada: %2.").arg(QDir::toNativeSeparators(m_arquivo), motivo));
}

// Reads the fixed header first, then the whole header area, checking each size before it is used
// so that later offsets stay inside the buffer. Versions 5 and up use the extended layout, whose
// field list starts at 0x78 instead of 0x58.
void TabelaParadox::leCabecalho(int paginaForcada)
{
    const qint64 tamanhoArquivo = m_db->tamanho();
    if (tamanhoArquivo < 0x58)
        danificado(QStringLiteral("o arquivo tem só %1 bytes, menos que um cabeçalho").arg(tamanhoArquivo));
    // A file of at least 0x58 but under 0x78 bytes fills only part of base; the rest stays zero.
    unsigned char base[0x78] = {};
    if (!m_db->le(0, reinterpret_cast<char *>(base), std::min<qint64>(tamanhoArquivo, sizeof base)))
        danificado(QStringLiteral("o cabeçalho não pôde ser lido"));
    CabecalhoParadox &c = m_cab;
    c.tamanhoRegistro = u16le(base + 0x00);
    c.tamanhoCabecalho = u16le(base + 0x02);
    c.tipoArquivo = base[0x04];
    c.tamanhoBloco = base[0x05] * 1024;
    c.registros = u32le(base + 0x06);
    c.blocosArquivo = u16le(base + 0x0C);
    c.primeiroBloco = u16le(base + 0x0E);
    const int campos = u16le(base + 0x21);
    c.camposChave = u16le(base + 0x23);
    c.ordemClassificacao = base[0x29];
    c.versaoArquivo = base[0x39];
    c.versao = versaoTexto(c.versaoArquivo);
    if (c.tipoArquivo != 0 && c.tipoArquivo != 2)
        danificado(QStringLiteral("não é uma tabela de dados (tipo de arquivo %1)").arg(c.tipoArquivo));
    if (c.versaoArquivo < 3 || c.versaoArquivo > 12)
        danificado(QStringLiteral("versão de arquivo %1 desconhecida").arg(c.versaoArquivo));
    const bool estendido = c.versaoArquivo >= 5;
    const int inicioCampos = estendido ? 0x78 : 0x58;
    if (c.tamanhoCabecalho < inicioCampos || c.tamanhoCabecalho > tamanhoArquivo)
        danificado(QStringLiteral("o cabeçalho diz ter %1 bytes num arquivo de %2").arg(c.tamanhoCabecalho).arg(tamanhoArquivo));
    const int blocoKb = base[0x05];
    // tamanhoBloco comes from this same byte, so 4 gives 4096.
    if (blocoKb != 1 && blocoKb != 2 && blocoKb != 3 && blocoKb != 4 && blocoKb != 8 && blocoKb != 16 && blocoKb != 32)
        danificado(QStringLiteral("tamanho de bloco %1 KiB inválido").arg(blocoKb));
    if (campos < 1 || campos > 255)
        danificado(QStringLiteral("%1 campos declarados").arg(campos));
    // Each block has a 6-byte header, so one record must fit in the rest; a 2048-byte block allows
    // records of up to 2042 bytes.
    if (c.tamanhoRegistro < 1 || c.tamanhoRegistro > c.tamanhoBloco - 6)
        danificado(QStringLiteral("registro de %1 bytes em blocos de %2").arg(c.tamanhoRegistro).arg(c.tamanhoBloco));
    if (c.camposChave > campos)
        danificado(QStringLiteral("%1 campos de chave em %2 campos").arg(c.camposChave).arg(campos));
    // The key is read at 0x25, or at 0x5C in the extended layout. Any non-zero key marks the table
    // as protected, which sends percorre to pxlib.
    const quint32 cripto1 = u32le(base + 0x25);
    const quint32 cripto2 = estendido ? u32le(base + 0x5C) : 0;
    c.chaveCriptografia = estendido ? cripto2 : cripto1;
    c.criptografada = c.chaveCriptografia != 0;

    QByteArray cab(c.tamanhoCabecalho, Qt::Uninitialized);
    if (!m_db->le(0, cab.data(), cab.size()))
        danificado(QStringLiteral("o cabeçalho não pôde ser lido"));
    const auto *h = reinterpret_cast<const unsigned char *>(cab.constData());

    // Code page: the header's (4.x and later) or the one that went with the sort order.
    const int doCabecalho = estendido ? u16le(h + 0x6A) : 0;
    // Priority order: the forced page, then a known header page (extended files only), then the
    // page tied to the sort order, then 437. origemPagina records which rule chose the page and
    // ends up in the report.
    if (paginaForcada > 0) {
        c.paginaCodigo = paginaForcada;
        c.origemPagina = QStringLiteral("indicada na linha de comando");
    } else if (doCabecalho && PaginaCodigoLegada::conhecida(doCabecalho)) {
        c.paginaCodigo = doCabecalho;
        c.origemPagina = QStringLiteral("cabeçalho");
    } else if (const int daOrdem = paginaDaOrdem(c.ordemClassificacao); daOrdem) {
        c.paginaCodigo = daOrdem;
        c.origemPagina = QStringLiteral("ordem de classificação 0x%1").arg(QString::number(c.ordemClassificacao, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    } else {
        c.paginaCodigo = 437;
        c.origemPagina = doCabecalho ? QStringLiteral("presumida: o cabeçalho indica %1, que não é conhecida").arg(doCabecalho)
                                     : QStringLiteral("presumida: o arquivo não indica a página (ordem de classificação 0x%1)")
                                           .arg(QString::number(c.ordemClassificacao, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    }
    m_pagina = PaginaCodigoLegada(c.paginaCodigo);

    // Field types and sizes, then the name pointers, the table name and the field names.
    qint64 pos = inicioCampos;
    // Each field takes 2 bytes here: its type, then its declared size.
    if (pos + 2 * campos > c.tamanhoCabecalho)
        danificado(QStringLiteral("a lista de campos passa do fim do cabeçalho"));
    int deslocamento = 0;
    for (int i = 0; i < campos; ++i) {
        CampoParadox f;
        f.tipo = h[pos + 2 * i];
        const int declarado = h[pos + 2 * i + 1];
        f.tamanho = tamanhoNoRegistro(f.tipo, declarado);
        if (f.tamanho == 0)
            danificado(QStringLiteral("o campo %1 tem tipo 0x%2 e tamanho %3, que não existem").arg(i + 1).arg(f.tipo, 2, 16, QLatin1Char('0')).arg(declarado));
        if (f.tipo == 0x17)
            f.decimais = declarado;
        // Offsets accumulate in field order, and their sum must equal tamanhoRegistro. For
        // example, an alpha of 10 followed by a long of 4 gives offsets 0 and 10 and a 14-byte
        // record.
        f.deslocamento = deslocamento;
        deslocamento += f.tamanho;
        c.campos.append(f);
    }
    if (deslocamento != c.tamanhoRegistro)
        danificado(QStringLiteral("os campos somam %1 bytes num registro de %2").arg(deslocamento).arg(c.tamanhoRegistro));
    // Skips the field list and the pointer area to reach the table name, a fixed area of 79 bytes,
    // or 261 from version 12 on.
    pos += 2 * campos + 4 + 4 * qint64(campos);
    const int tamanhoNome = c.versaoArquivo >= 12 ? 261 : 79;
    if (pos + tamanhoNome > c.tamanhoCabecalho)
        danificado(QStringLiteral("o nome da tabela passa do fim do cabeçalho"));
    c.nomeInterno = m_pagina.decodifica(cab.constData() + pos, qsizetype(strnlen(cab.constData() + pos, size_t(tamanhoNome))));
    pos += tamanhoNome;
    // Field names follow as consecutive zero-terminated strings; a name with no terminator before
    // the end of the header is damage.
    for (int i = 0; i < campos; ++i) {
        const char *inicio = cab.constData() + pos;
        const size_t resta = size_t(c.tamanhoCabecalho - pos);
        const size_t n = strnlen(inicio, resta);
        if (n == resta)
            danificado(QStringLiteral("o nome do campo %1 passa do fim do cabeçalho").arg(i + 1));
        c.campos[i].nome = m_pagina.decodifica(inicio, qsizetype(n));
        pos += qint64(n) + 1;
    }
}

// A field whose bytes are all zero stays a null ValorParadox; for alpha, a leading zero byte is
// enough. Other values are decoded per type.
ValorParadox TabelaParadox::valor(const CampoParadox &campo, const char *dados)
{
    const auto *p = reinterpret_cast<const unsigned char *>(dados);
    ValorParadox v;
    switch (campo.tipo) {
    case 0x01: {
        const size_t n = strnlen(dados, size_t(campo.tamanho));
        if (n) {
            v.tipo = ValorParadox::Tipo::Texto;
            v.texto = m_pagina.decodifica(dados, qsizetype(n));
        }
        return v;
    }
    case 0x03: {
        // Integers are stored with the sign bit flipped: 0x8005 reads 5, 0x7FFB reads -5, and
        // 0x0000 means blank.
        const quint16 b = u16be(p);
        if (b) {
            v.tipo = ValorParadox::Tipo::Inteiro;
            v.inteiro = qint16(b ^ 0x8000);
        }
        return v;
    }
    // Dates, times and autoincrements share the 4-byte encoding, and v.inteiro holds the stored
    // number as decoded.
    case 0x02: case 0x04: case 0x14: case 0x16: {
        const quint32 b = u32be(p);
        if (b) {
            v.tipo = campo.tipo == 0x02 ? ValorParadox::Tipo::Data : campo.tipo == 0x14 ? ValorParadox::Tipo::Hora : ValorParadox::Tipo::Inteiro;
            v.inteiro = qint32(b ^ 0x80000000u);
        }
        return v;
    }
    case 0x05: case 0x06: case 0x15: {
        quint64 b = u64be(p);
        if (b) {
            // Positive numbers have the sign bit set; negative ones have every bit inverted.
            b = (b & 0x8000000000000000ull) ? (b ^ 0x8000000000000000ull) : ~b;
            double d;
            std::memcpy(&d, &b, sizeof d);
            v.tipo = campo.tipo == 0x15 ? ValorParadox::Tipo::DataHora : ValorParadox::Tipo::Real;
            v.real = d;
        }
        return v;
    }
    case 0x09:
        if (p[0]) {
            v.tipo = ValorParadox::Tipo::Logico;
            // 0x80 is false, any other non-zero byte is true, and 0 is blank.
            v.inteiro = p[0] == 0x80 ? 0 : 1;
        }
        return v;
    case 0x17: {
        // Byte 0 carries the sign in bit 0x80 and the count of decimals in its low 6 bits. The 16
        // following bytes hold 32 digits, high nibble first, inverted for negatives.
        const bool positivo = p[0] & 0x80;
        bool tudoZero = true;
        for (int i = 1; i < 17; ++i)
            tudoZero = tudoZero && p[i] == 0;
        if (tudoZero && !positivo)
            return v; // blank: a negative number always has inverted (non-zero) digits
        const int escala = p[0] & 0x3F;
        if (escala > 32)
            danificado(QStringLiteral("número BCD com %1 casas decimais no campo \"%2\"").arg(escala).arg(campo.nome));
        char digitos[32];
        for (int i = 0; i < 32; ++i) {
            int d = (p[1 + i / 2] >> ((i % 2) ? 0 : 4)) & 0x0F;
            if (!positivo)
                d ^= 0x0F;
            if (d > 9)
                danificado(QStringLiteral("número BCD com dígito inválido no campo \"%1\"").arg(campo.nome));
            digitos[i] = char('0' + d);
        }
        int inicio = 0;
        // Leading zeros are dropped, but at least one integer digit stays. With 2 decimals, digits
        // ending in 00012345 give "123.45", and a positive zero gives "0.00".
        while (inicio < 32 - escala - 1 && digitos[inicio] == '0')
            ++inicio;
        QString s = QString::fromLatin1(digitos + inicio, 32 - escala - inicio);
        if (escala)
            s += QLatin1Char('.') + QString::fromLatin1(digitos + 32 - escala, escala);
        bool zero = true;
        for (char d : digitos)
            zero = zero && d == '0';
        // A negative zero is written without a minus sign.
        if (!positivo && !zero)
            s.prepend(QLatin1Char('-'));
        v.tipo = ValorParadox::Tipo::Decimal;
        v.texto = s;
        return v;
    }
    case 0x18: {
        bool tudoZero = true;
        for (int i = 0; i < campo.tamanho; ++i)
            tudoZero = tudoZero && p[i] == 0;
        if (!tudoZero) {
            v.tipo = ValorParadox::Tipo::Bytes;
            v.bytes = QByteArray(dados, campo.tamanho);
        }
        return v;
    }
    case 0x0C: case 0x0E: case 0x0D: case 0x0F: case 0x10: {
        // The length sits 6 bytes before the end of the field; 0 means null, without touching the
        // memo file.
        const quint32 comprimento = u32le(p + campo.tamanho - 6);
        if (comprimento == 0)
            return v;
        QByteArray b = leBlob(campo, p);
        // Memos (plain or formatted) become text in the table's code page; binary, OLE and graphic
        // values stay bytes.
        if (campo.tipo == 0x0C || campo.tipo == 0x0E) {
            v.tipo = ValorParadox::Tipo::Texto;
            v.texto = m_pagina.decodifica(b);
        } else {
            v.tipo = ValorParadox::Tipo::Bytes;
            v.bytes = std::move(b);
        }
        return v;
    }
    default:
        danificado(QStringLiteral("tipo de campo 0x%1 desconhecido").arg(campo.tipo, 2, 16, QLatin1Char('0')));
    }
}

// The last 10 bytes of the field hold a pointer and a length, and the bytes before them hold the
// start of the value. A zero pointer means the whole value is inside the record, so its length
// cannot exceed those leading bytes.
QByteArray TabelaParadox::leBlob(const CampoParadox &campo, const unsigned char *dados)
{
    const int inicial = campo.tamanho - 10;
    const quint32 ponteiro = u32le(dados + inicial);
    const quint32 comprimento = u32le(dados + inicial + 4);
    const auto falha = [&](const QString &motivo) {
        danificado(QStringLiteral("o valor do campo \"%1\" %2").arg(campo.nome, motivo));
    };
    QByteArray b;
    if (ponteiro == 0) {
        if (comprimento > quint32(inicial))
            falha(QStringLiteral("diz ter %1 bytes mas não aponta para o arquivo de memos").arg(comprimento));
        b = QByteArray(reinterpret_cast<const char *>(dados), int(comprimento));
    } else {
        if (!m_mb)
            falha(QStringLiteral("está no arquivo de memos (.MB), que não foi encontrado"));
        // The pointer's high 24 bits give the block's file position and its low byte an index.
        // 0xFF means a block holding one value; any other index names an entry in a block shared
        // by several values.
        const qint64 bloco = ponteiro & 0xFFFFFF00u;
        const int indice = int(ponteiro & 0xFF);
        const qint64 tamanhoMb = m_mb->tamanho();
        if (bloco == 0 || bloco % kBlocoMemo != 0 || bloco >= tamanhoMb)
            falha(QStringLiteral("aponta para a posição %1 do arquivo de memos, que tem %2 bytes").arg(bloco).arg(tamanhoMb));
        qint64 inicio = 0;
        if (indice == 0xFF) {
            unsigned char cab[9];
            if (!m_mb->le(bloco, reinterpret_cast<char *>(cab), sizeof cab))
                falha(QStringLiteral("aponta para um bloco incompleto do arquivo de memos"));
            // A single-value block starts with type 2, a 16-bit block count and the 32-bit length,
            // with the data at +9. The length must match the record's and fit in the counted
            // blocks.
            const quint32 noBloco = u32le(cab + 3);
            if (cab[0] != 2 || noBloco != comprimento || qint64(comprimento) + 9 > qint64(u16le(cab + 1)) * kBlocoMemo)
                falha(QStringLiteral("aponta para um bloco do arquivo de memos que não o contém (posição %1)").arg(bloco));
            inicio = bloco + 9;
        } else {
            unsigned char tipo = 0;
            unsigned char entrada[5];
            // A shared block has type 3 and a table of 5-byte entries at +12, one per index below
            // 64. Entry bytes 0 and 1 give the data's offset and reserved space in 16-byte units;
            // 0x15 means offset 336, just past the 332 bytes of header and table.
            if (indice >= 64 || !m_mb->le(bloco, reinterpret_cast<char *>(&tipo), 1) || tipo != 3
                || !m_mb->le(bloco + 12 + 5 * indice, reinterpret_cast<char *>(entrada), sizeof entrada))
                falha(QStringLiteral("aponta para uma entrada inexistente do arquivo de memos (posição %1, índice %2)").arg(bloco).arg(indice));
            const qint64 deslocamento = qint64(entrada[0]) * 16;
            const qint64 reservado = qint64(entrada[1]) * 16;
            if (deslocamento < 12 + 64 * 5 || reservado < qint64(comprimento) || deslocamento + qint64(comprimento) > kBlocoMemo)
                falha(QStringLiteral("aponta para uma entrada incoerente do arquivo de memos (posição %1, índice %2)").arg(bloco).arg(indice));
            inicio = bloco + deslocamento;
        }
        b = QByteArray(qsizetype(comprimento), Qt::Uninitialized);
        if (!m_mb->le(inicio, b.data(), comprimento))
            falha(QStringLiteral("passa do fim do arquivo de memos"));
    }
    if (campo.tipo == 0x10) {
        // A graphic carries an 8-byte prefix before the image: 01 00 00 01 and the image length.
        const auto *g = reinterpret_cast<const unsigned char *>(b.constData());
        // The inner length must fit after the 8-byte prefix, and only the image itself is
        // returned.
        if (b.size() < 8 || u32le(g + 4) > quint32(b.size() - 8))
            falha(QStringLiteral("não tem o prefixo de imagem esperado"));
        b = b.mid(8, qsizetype(u32le(g + 4)));
    }
    return b;
}

// Records are numbered from 1 in chain order, and the callback returns false to stop early. Blocks
// are numbered from 1: block b starts at tamanhoCabecalho + (b-1)·tamanhoBloco, and a next pointer
// of 0 ends the chain.
void TabelaParadox::percorre(const std::function<bool(qint64, const QList<ValorParadox> &)> &registro)
{
    if (m_cab.criptografada) {
        percorreCriptografada(registro);
        return;
    }
    const CabecalhoParadox &c = m_cab;
    const qint64 blocos = (m_db->tamanho() - c.tamanhoCabecalho) / c.tamanhoBloco;
    if (blocos == 0 && c.registros == 0)
        return;
    QByteArray buffer(c.tamanhoBloco, Qt::Uninitialized);
    // valores is reused for every record, so the callback must copy whatever it keeps.
    QList<ValorParadox> valores(c.campos.size());
    qint64 numero = 0, passos = 0;
    for (qint64 b = c.primeiroBloco; b != 0;) {
        if (b > blocos)
            danificado(QStringLiteral("o bloco %1 está além do fim do arquivo (%2 blocos)").arg(b).arg(blocos));
        // The chain cannot have more steps than the file has blocks, so a cycle in the next
        // pointers ends as damage instead of looping forever.
        if (++passos > blocos)
            danificado(QStringLiteral("a cadeia de blocos volta sobre si mesma"));
        if (!m_db->le(c.tamanhoCabecalho + (b - 1) * c.tamanhoBloco, buffer.data(), c.tamanhoBloco))
            danificado(QStringLiteral("o bloco %1 não pôde ser lido").arg(b));
        const auto *bl = reinterpret_cast<const unsigned char *>(buffer.constData());
        const qint64 proximo = u16le(bl);
        // The word at +4 is the offset of the last record in the block and is negative for an
        // empty block. With 100-byte records, an offset of 200 gives 3 records.
        const int ultimo = qint16(u16le(bl + 4));
        int quantos = 0;
        if (ultimo >= 0) {
            if (ultimo % c.tamanhoRegistro != 0 || 6 + ultimo + c.tamanhoRegistro > c.tamanhoBloco)
                danificado(QStringLiteral("o bloco %1 diz conter registros que não cabem nele").arg(b));
            quantos = ultimo / c.tamanhoRegistro + 1;
        }
        for (int r = 0; r < quantos; ++r) {
            const char *dados = buffer.constData() + 6 + qint64(r) * c.tamanhoRegistro;
            for (int i = 0; i < c.campos.size(); ++i)
                valores[i] = valor(c.campos[i], dados + c.campos[i].deslocamento);
            if (!registro(++numero, valores))
                return;
        }
        b = proximo;
    }
}

// pxlib reads the protected blocks itself from the file path, so a memory source cannot be used.
// The record size and field count it reports are compared with the validated header before any
// record is read.
void TabelaParadox::percorreCriptografada(const std::function<bool(qint64, const QList<ValorParadox> &)> &registro)
{
    // Every size the library relies on was checked with the header; the blocks must all be there.
    const CabecalhoParadox &c = m_cab;
    if (c.tamanhoCabecalho + qint64(c.blocosArquivo) * c.tamanhoBloco > m_db->tamanho())
        danificado(QStringLiteral("o arquivo termina antes do último dos %1 blocos").arg(c.blocosArquivo));
    if (!QFileInfo(m_arquivo).isFile())
        danificado(QStringLiteral("a tabela é protegida por senha e só pode ser lida de um arquivo"));
    bootPxlib();
    QString erro;
    pxdoc_t *doc = PX_new3(&erroPxlib, nullptr, nullptr, nullptr, &erro);
    if (!doc)
        danificado(QStringLiteral("sem memória para ler a tabela protegida"));
    // Closes and deletes the pxlib document on every exit, including a throw from danificado or
    // from the callback.
    struct Fecha {
        pxdoc_t *d;
        ~Fecha()
        {
            PX_close(d);
            PX_delete(d);
        }
    } fecha{doc};
    if (PX_open_file(doc, QFile::encodeName(m_arquivo).constData()) < 0)
        danificado(QStringLiteral("a tabela protegida por senha não pôde ser aberta (%1)").arg(erro));
    if (PX_get_recordsize(doc) != c.tamanhoRegistro || PX_get_num_fields(doc) != c.campos.size())
        danificado(QStringLiteral("a tabela protegida por senha não confere com o seu cabeçalho"));
    const int total = PX_get_num_records(doc);
    QByteArray dados(c.tamanhoRegistro, Qt::Uninitialized);
    QList<ValorParadox> valores(c.campos.size());
    // Records are numbered n + 1, as in percorre.
    for (int n = 0; n < total; ++n) {
        if (!PX_get_record(doc, n, dados.data()))
            danificado(QStringLiteral("o registro %1 da tabela protegida não pôde ser lido (%2)").arg(n + 1).arg(erro));
        for (int i = 0; i < c.campos.size(); ++i)
            valores[i] = valor(c.campos[i], dados.constData() + c.campos[i].deslocamento);
        if (!registro(n + 1, valores))
            return;
    }
}
