#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "core/Erro.h"
#include "migracao/PaginaCodigoLegada.h"
#include "migracao/ValorParadox.h"

// A legacy table file that cannot be read as one (truncated, garbage, inconsistent sizes, a memo
// pointer outside its .MB). The message names the file and what is wrong with it.
class EParadoxDanificado : public ELumexo {
public:
    using ELumexo::ELumexo;
};

// Random-access bytes of a file or of memory; reads outside the end fail instead of reading on.
class FonteBytes {
public:
    virtual ~FonteBytes() = default;
    virtual qint64 tamanho() const = 0;
    // False when [pos, pos+n) is not wholly inside the source or cannot be read.
    virtual bool le(qint64 pos, char *destino, qint64 n) = 0;
    // A file opened read-only; nullptr when it cannot be opened (`erro` says why).
    static std::unique_ptr<FonteBytes> arquivo(const QString &caminho, QString &erro);
    static std::unique_ptr<FonteBytes> memoria(QByteArray dados);
};

// One field of a legacy table as its header declares it.
struct CampoParadox {
    QString nome;
    quint8 tipo = 0;   // the file's type code (0x01 alpha ... 0x18 bytes)
    int tamanho = 0;   // bytes in the record
    int decimais = 0;  // BCD only
    int deslocamento = 0;
    // The letter the legacy tools show for the type ("A", "N", "$", "#", "@", "+", ...).
    QString letra() const;
    // Portuguese name of the type ("alfanumérico", "memo", ...).
    QString nomeTipo() const;
    bool ehBlob() const;
};

// What the header of a legacy table says.
struct CabecalhoParadox {
    int versaoArquivo = 0;     // the header's version byte (3 .. 12)
    QString versao;            // "3.0", "3.5", "4.x", "5.x", "7.x"
    int tipoArquivo = 0;       // 0 keyed, 2 unkeyed
    int tamanhoRegistro = 0;
    int tamanhoCabecalho = 0;
    int tamanhoBloco = 0;
    qint64 registros = 0;      // as the header states them
    int blocosArquivo = 0;
    int primeiroBloco = 0;
    int camposChave = 0;
    bool criptografada = false;
    quint32 chaveCriptografia = 0;
    int ordemClassificacao = 0;
    int paginaCodigo = 437;    // the one used to decode text
    QString origemPagina;      // how it was chosen, in Portuguese ("cabeçalho", "ordem de classificação 0xC0", ...)
    QString nomeInterno;       // the name the header holds (often a temporary one)
    QList<CampoParadox> campos;

    bool comChave() const { return tipoArquivo == 0; }
};

// A reader of one legacy table (.DB) and its memo/blob file (.MB), written for files that may be
// damaged: every size in the header and every block and blob pointer is checked against the file
// before it is used, and a bad one throws EParadoxDanificado instead of reading outside the data.
// Records come in the order of the data block chain (key order in keyed tables). Encrypted tables
// are decrypted by pxlib's record path after the header has been checked.
class TabelaParadox {
public:
    // Opens the table; `mb` is the .MB file or nullptr when there is none. `arquivo` names the
    // file in messages (and is the path pxlib opens for an encrypted table).
    // `paginaForcada` > 0 overrides the code page the header names.
    TabelaParadox(const QString &arquivo, std::unique_ptr<FonteBytes> db, std::unique_ptr<FonteBytes> mb, int paginaForcada = 0);
    ~TabelaParadox();
    // Opens "X.DB" and its "X.MB" beside it (the .MB found without regard to case).
    static std::unique_ptr<TabelaParadox> abre(const QString &arquivoDb, int paginaForcada = 0);
    // The .MB file beside a .DB (found without regard to case); empty when there is none.
    static QString arquivoMemo(const QString &arquivoDb);

    const CabecalhoParadox &cabecalho() const { return m_cab; }
    const QString &arquivo() const { return m_arquivo; }
    bool temMemo() const { return m_mb != nullptr; }

    // Calls `registro` with each record's values in field order, numbered from 1; stops early
    // when it returns false. Throws EParadoxDanificado on a damaged block or blob.
    void percorre(const std::function<bool(qint64 numero, const QList<ValorParadox> &valores)> &registro);

    // One field of a raw record (the bytes at the field's offset), as a value.
    ValorParadox valor(const CampoParadox &campo, const char *dados);

private:
    [[noreturn]] void danificado(const QString &motivo) const;
    void leCabecalho(int paginaForcada);
    QByteArray leBlob(const CampoParadox &campo, const unsigned char *dados);
    void percorreCriptografada(const std::function<bool(qint64, const QList<ValorParadox> &)> &registro);

    QString m_arquivo;
    std::unique_ptr<FonteBytes> m_db;
    std::unique_ptr<FonteBytes> m_mb;
    CabecalhoParadox m_cab;
    PaginaCodigoLegada m_pagina;
};
