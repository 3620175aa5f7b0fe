#pragma once
#include "nfe/NFe.h"
#include "nfe/NFeR.h"

#include <QFile>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

// Values the owner of the collection gives every new document before it is read; reading replaces
// whatever the document carries.
struct TConfiguracaoNFe {
    int modelo = 55;
    double versao = 4.0;
    TpcnTipoAmbiente tpAmb = taProducao;
    TpcnTipoEmissao tpEmis = teNormal;
    TpcnTipoImpressao tpImp = tiRetrato;
};

// One loaded document: its model, the XML reader over it and the texts it came from.
class NotaFiscal {
public:
    // A fresh document with the initial values of a new invoice and the owner's settings.
    explicit NotaFiscal(const TConfiguracaoNFe &config = {});
    NotaFiscal(const NotaFiscal &) = delete;
    NotaFiscal &operator=(const NotaFiscal &) = delete;

    TNFe NFe;
    TNFeR NFeR;           // reads into NFe
    QString XMLOriginal;  // the document text as handed to LerXML, with a UTF-8 declaration
    QString XMLAssinado;  // XMLOriginal when it holds a signature, otherwise empty
    QString NomeArq;      // path of the file it came from (LoadFromFile only)

    // Prepares one document's text (encoding, character entities, 8-bit form) and reads it.
    // Returns true; a reading failure raises ELumexo and leaves the document partly filled.
    bool LerXML(const QString &AXML);
};

// The loaded documents: a file, stream or text may hold several NF-e, bare or wrapped in nfeProc.
class TNotasFiscais {
public:
    TConfiguracaoNFe Configuracao;
    // A text with more documents than this is refused (each one costs kilobytes in memory).
    static constexpr int MaxDocumentos = 10000;

    // Appends a fresh document and returns it.
    NotaFiscal &Add();
    NotaFiscal &Items(int i);
    NotaFiscal &operator[](int i) { return Items(i); }
    int Count() const { return int(m_notas.size()); }
    void Clear() { m_notas.clear(); }

    // Reads the file (bytes taken in the system code page) and loads it; NomeArq is set on the
    // documents it added when the result is true. A file that cannot be opened raises ELumexo.
    bool LoadFromFile(const QString &CaminhoArquivo, bool GerarNFe = false);
    // Reads the whole stream from its start and loads it.
    bool LoadFromStream(QIODevice &AStream, bool GerarNFe = false);
    // Settles the encoding, splits the text into documents and reads each one. True when the
    // collection holds at least one document afterwards; a reading failure raises ELumexo (the
    // documents read so far, and the failed one, stay in the collection).
    bool LoadFromString(const QString &AXMLString, bool GerarNFe = false);

private:
    bool carregaBytes(const QByteArray &bytes);
    // Splits the prepared text (in the system code page) into documents and reads each one.
    bool separaELe(const QString &W);

    std::vector<std::unique_ptr<NotaFiscal>> m_notas;
};

// Opens the file for reading or raises ELumexo saying why it cannot (missing, a folder, no permission).
void AbreParaLeitura(QFile &arquivo);

// True when the first 50 characters declare UTF-8 (encoding="utf-8", any letter case).
bool DeclaraUtf8(QStringView texto);
