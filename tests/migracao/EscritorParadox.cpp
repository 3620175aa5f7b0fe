/*
 * Writes Paradox tables for the tests through pxlib and builds memo (.MB) files byte by byte.
 * EscritorParadox creates the table in its constructor and keeps one zeroed record buffer plus the
 * offset of each field within it. The setters encode values at those offsets, grava appends the
 * buffer as a record and clears it, and fecha closes the file (the destructor also calls it).
 * ConstrutorMB starts from an empty 4096-byte header block and appends blocks on each call,
 * returning the pointers that blob then places in records. comoVersao35 and the file helpers
 * rework and move whole files.
 */
#include "EscritorParadox.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

extern "C" {
#include <paradox.h>
}

namespace {
// The class keeps pxlib's document as void* so its header needs no pxlib include; this restores
// the type.
pxdoc_t *doc(void *d) { return static_cast<pxdoc_t *>(d); }

// Gives a field's width inside the record. BCD always takes 17 bytes, because for BCD the declared
// size holds the decimals.
int tamanhoNoRegistro(const CampoTeste &c)
{
    switch (c.tipo) {
    case pxfBCD: return 17;
    default: return c.tamanho;
    }
}

// Little-endian writers used for the hand-built headers and blob pointers.
void le16(QByteArray &b, int pos, quint16 v)
{
    b[pos] = char(v & 0xFF);
    b[pos + 1] = char(v >> 8);
}

void le32(QByteArray &b, int pos, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xFF);
}
} // namespace

EscritorParadox::EscritorParadox(const QString &arquivo, const QList<CampoTeste> &campos, const Opcoes &o) : m_campos(campos)
{
    // PX_boot runs once per process, when the first writer is built.
    static bool iniciado = false;
    if (!iniciado) {
        PX_boot();
        iniciado = true;
    }
    pxdoc_t *d = PX_new();
    m_doc = d;
    // pxlib frees the field list and its names when the table is closed.
    auto *lista = static_cast<pxfield_t *>(malloc(sizeof(pxfield_t) * size_t(campos.size())));
    int desl = 0;
    for (int i = 0; i < campos.size(); ++i) {
        lista[i].px_fname = strdup(campos[i].nome);
        lista[i].px_ftype = char(campos[i].tipo);
        // BCD gets length 17 with its decimals in px_fdc. Other types use the declared size and no
        // decimals.
        lista[i].px_flen = campos[i].tipo == pxfBCD ? 17 : campos[i].tamanho;
        lista[i].px_fdc = campos[i].tipo == pxfBCD ? campos[i].tamanho : 0;
        m_deslocamento << desl;
        desl += tamanhoNoRegistro(campos[i]);
    }
    // Tables with key fields are created as indexed, and numprimkeys then records how many leading
    // fields form the key.
    const int tipo = o.camposChave ? pxfFileTypIndexDB : pxfFileTypNonIndexDB;
    if (PX_create_file(d, lista, int(campos.size()), QFile::encodeName(arquivo).constData(), tipo) < 0)
        ADD_FAILURE() << "pxlib não criou " << arquivo.toStdString();
    PX_set_value(d, "codepage", float(o.paginaCodigo));
    if (o.camposChave)
        PX_set_value(d, "numprimkeys", float(o.camposChave));
    // Every table gets the internal name TMP0001, which the header test expects back.
    PX_set_tablename(d, "TMP0001");
    if (!o.senha.isEmpty())
        PX_set_parameter(d, "password", o.senha.constData());
    // The buffer starts as zeros, so a field no setter touches is stored empty. The offsets just
    // computed must add up to pxlib's own record size.
    m_registro = QByteArray(PX_get_recordsize(d), '\0');
    EXPECT_EQ(m_registro.size(), desl);
}

EscritorParadox::~EscritorParadox()
{
    fecha();
}

void EscritorParadox::fecha()
{
    // Closing twice, or destroying after fecha, does nothing.
    if (!m_doc)
        return;
    PX_close(doc(m_doc));
    PX_delete(doc(m_doc));
    m_doc = nullptr;
}

void EscritorParadox::alfa(int c, const QByteArray &bytes)
{
    // The value is cut to the field's declared width. Shorter values leave the rest of the field
    // as zeros.
    bruto(c, bytes.left(m_campos[c].tamanho));
}

void EscritorParadox::curto(int c, int valor)
{
    PX_put_data_short(doc(m_doc), m_registro.data() + m_deslocamento[c], 2, short(valor));
}

void EscritorParadox::longo(int c, int valor)
{
    PX_put_data_long(doc(m_doc), m_registro.data() + m_deslocamento[c], 4, valor);
}

void EscritorParadox::duplo(int c, double valor)
{
    PX_put_data_double(doc(m_doc), m_registro.data() + m_deslocamento[c], 8, valor);
}

void EscritorParadox::bcd(int c, const char *valor)
{
    // For BCD the field's tamanho is its decimal count, and that is the length passed to pxlib
    // here.
    PX_put_data_bcd(doc(m_doc), m_registro.data() + m_deslocamento[c], m_campos[c].tamanho, const_cast<char *>(valor));
}

void EscritorParadox::logico(int c, bool valor)
{
    PX_put_data_byte(doc(m_doc), m_registro.data() + m_deslocamento[c], 1, char(valor ? 1 : 0));
}

void EscritorParadox::bruto(int c, const QByteArray &bytes)
{
    // The bytes go in unchanged and untruncated, so they must fit the field.
    std::memcpy(m_registro.data() + m_deslocamento[c], bytes.constData(), size_t(bytes.size()));
}

void EscritorParadox::blob(int c, const QByteArray &inicio, quint32 ponteiro, quint32 tamanho)
{
    // The last 10 bytes of a memo or blob field hold the pointer, the length and a 16-bit 1, and
    // the leading part gets the rest. For example, a 15-byte Memo field has 5 leading bytes, the
    // pointer at +5, the length at +9 and the 1 at +13.
    const int pos = m_deslocamento[c], inicial = m_campos[c].tamanho - 10;
    std::memcpy(m_registro.data() + pos, inicio.constData(), size_t(std::min<qsizetype>(inicio.size(), inicial)));
    le32(m_registro, pos + inicial, ponteiro);
    le32(m_registro, pos + inicial + 4, tamanho);
    le16(m_registro, pos + inicial + 8, 1);
}

void EscritorParadox::grava()
{
    if (PX_put_record(doc(m_doc), m_registro.data()) < 0)
        ADD_FAILURE() << "pxlib não gravou o registro";
    // Cleared so the next record starts with every field empty.
    m_registro.fill('\0');
}

// The first 4096 bytes are the file's header block, left as zeros.
ConstrutorMB::ConstrutorMB() : m_dados(4096, '\0') {}

quint32 ConstrutorMB::grande(const QByteArray &dados)
{
    const int inicio = int(m_dados.size());
    // Counts the blocks needed for a 9-byte block header plus the data, rounded up. For example,
    // 6000 bytes give (9 + 6000 + 4095) / 4096 = 2 blocks.
    const int blocos = int((9 + dados.size() + 4095) / 4096);
    QByteArray b(blocos * 4096, '\0');
    // Block header: type 2, the block count at offset 1, the data length at 3, a 16-bit 1 at 7,
    // and the data from 9.
    b[0] = 2;
    le16(b, 1, quint16(blocos));
    le32(b, 3, quint32(dados.size()));
    le16(b, 7, 1);
    std::memcpy(b.data() + 9, dados.constData(), size_t(dados.size()));
    m_dados += b;
    // Blocks start at multiples of 4096, so the low byte of the offset is free to carry the index
    // 0xFF.
    return quint32(inicio) | 0xFF;
}

QList<quint32> ConstrutorMB::pequenos(const QList<QByteArray> &dados)
{
    const int inicio = int(m_dados.size());
    QByteArray b(4096, '\0');
    b[0] = 3;
    le16(b, 1, 1);
    int livre = 336; // after the 12-byte header and the 64 entries, on a 16-byte boundary
    QList<quint32> ponteiros;
    for (int i = 0; i < dados.size(); ++i) {
        const QByteArray &d = dados[i];
        // Each entry takes 5 bytes: the data start in 16-byte units, the length in 16-byte units
        // rounded up, a 16-bit 1, and the length modulo 16. For example, an 18-byte blob at 336
        // gets 21, 2 and 2, and the next blob starts at 368.
        const int e = 12 + 5 * i;
        b[e] = char(livre / 16);
        b[e + 1] = char((d.size() + 15) / 16);
        le16(b, e + 2, 1);
        b[e + 4] = char(d.size() % 16);
        std::memcpy(b.data() + livre, d.constData(), size_t(d.size()));
        livre += int((d.size() + 15) / 16 * 16);
        // The pointer is the block's offset with the entry's index in the low byte.
        ponteiros << (quint32(inicio) | quint32(i));
    }
    m_dados += b;
    return ponteiros;
}

void ConstrutorMB::grava(const QString &arquivo) const
{
    gravaArquivo(arquivo, m_dados);
}

QByteArray comoVersao35(const QByteArray &db, quint8 ordem)
{
    QByteArray h = db;
    // The field count and header size are read little-endian from the original header.
    const int campos = quint8(h[0x21]) | (quint8(h[0x22]) << 8);
    const int cabecalho = quint8(h[0x02]) | (quint8(h[0x03]) << 8);
    // Keeps the first 0x58 bytes and drops the 0x20 bytes up to 0x78. The field type and
    // name-pointer area is then copied unchanged.
    QByteArray novo = h.left(0x58);
    novo += h.mid(0x78, 2 * campos + 4 + 4 * campos);            // field types, name pointers
    const int nome = 0x78 + 2 * campos + 4 + 4 * campos;
    novo += h.mid(nome, 79);                                      // the shorter table name
    novo += h.mid(nome + 261, cabecalho - nome - 261);            // field names and the rest
    // Padded back to the original header size so the data blocks keep their file offsets.
    novo.append(QByteArray(cabecalho - novo.size(), '\0'));
    novo[0x39] = 4;                                               // version 3.5
    novo[0x29] = char(ordem);
    novo[0x25] = novo[0x26] = novo[0x27] = novo[0x28] = 0;        // no encryption
    return novo + h.mid(cabecalho);
}

QByteArray conteudoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void gravaArquivo(const QString &arquivo, const QByteArray &dados)
{
    QFile f(arquivo);
    // ASSERT_TRUE returns only from this helper, so the caller goes on after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << arquivo.toStdString();
    f.write(dados);
}
