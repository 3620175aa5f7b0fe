#pragma once
#include "core/Currency.h"
#include "core/DataHora.h"
#include "nfe/LayoutsTXT.h"
#include "nfe/Leitor.h"
#include "nfe/NFe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reads an NF-e written in the pipe-separated TXT layout (versions 1.10 to 4.00) into a TNFe.
//
// How the loader uses it (a file of unknown kind is offered to this reader first):
//     TNFeRTXT leitor(nota.NFe);                 // the fresh document just added to the collection
//     leitor.CarregarArquivo(caminho);           // or CarregarConteudo(bytes) when already read
//     if (!leitor.LerTxt()) { clear the collection and load the file as XML }
// LerTxt returns false, without touching the document, for anything that is not a TXT NF-e of a
// known version (an XML file among them); PareceTxt answers the same question from the bytes alone,
// e.g. to tell a TXT NF-e from other text before any other test of the file's content.
// A field that does not convert, or a record that needs an earlier one that is missing, throws
// ELumexo with a Portuguese message and leaves the document partly filled.
class TNFeRTXT {
public:
    // The document to fill stays owned by the caller.
    explicit TNFeRTXT(TNFe &nfe);

    // Loads the file's lines into ConteudoArquivo; false when the file does not exist or cannot be read.
    bool CarregarArquivo(const QString &CaminhoArquivo);
    // Loads lines from bytes already in memory (UTF-8 when valid, otherwise Windows-1252).
    void CarregarConteudo(const QByteArray &bytes);
    // False when the content is not a TXT NF-e of a known version; true after every record was read.
    bool LerTxt();

    // True when the bytes start like a TXT NF-e of a known version (what LerTxt checks first).
    static bool PareceTxt(const QByteArray &bytes);
    static bool PareceTxt(const QStringList &linhas);
    // The file's bytes as text lines, the way CarregarArquivo splits them.
    static QStringList Linhas(const QByteArray &bytes);

    // Reads the record held in Registro by the rule of its type; a type without a rule is ignored.
    void LerRegistro();
    // A field of the current record by its layout name, converted: tcStr, tcEsp, tcInt, tcDe2/3/4/10,
    // tcDat, tcDatHor, tcHor. A value that does not convert, or any other kind, throws.
    QVariant LerCampo(const QString &nome, TpcnTipoCampo tipo);

    QStringList ConteudoArquivo; // the file's lines
    QString Registro;            // the line being read
    QString ID;                  // record type of that line, upper case
    // Layout used for the last reading (the version's table, or a 4.00 dialect); nullptr before.
    const TLayoutTXT *LayoutArquivoTXT() const { return m_layout; }

private:
    TNFe &NFe;
    TNFe *m_doc = nullptr;                    // document being filled by the current attempt
    const TLayoutTXT *m_layout = nullptr;
    const QStringList *m_camposLayout = nullptr; // layout row of the current record
    QStringList m_partes;                      // the current line split at "|"
    int m_linha = 0;                           // 1-based line number of Registro
    double m_v = 0;                            // infNFe.Versao of the document being read
    bool m_temYA01 = false;

    void lerTodos(TNFe &doc, const TLayoutTXT *layout, const QString &versao, const QString &id);
    bool cfopsValidos(const TNFe &doc) const;

    // Field text as found (leading blanks removed), empty when the layout or the line lacks it.
    QString valor(QLatin1StringView nome) const;
    [[noreturn]] void falhaCampo(QLatin1StringView nome, const QString &valor) const;
    [[noreturn]] void falhaRegistro(const QString &falta) const;
    QString str(const char *nome) const;
    QString esp(const char *nome) const;
    int inteiro(const char *nome) const;
    Currency dec(const char *nome) const;
    double real(const char *nome) const;
    TDateTime data(const char *nome) const;
    TDateTime dataHora(const char *nome) const;
    TDateTime hora(const char *nome) const;
    template <EnumNFe E> E cod(const char *nome) const { return StrToEnum<E>(str(nome)); }

    TDetCollectionItem &ultimoItem() const;
    template <class Ender> void lerEndereco(Ender &e);

    // One function per record type (or family of types).
    void lerB();
    void lerNFref();
    void lerEmit();
    void lerAvulsa();
    void lerDest();
    void lerRetiradaEntrega();
    void lerAutXML();
    void lerH();
    void lerI();
    void lerDetalheProd();
    void lerCompraGov();
    void lerReforma();
    void lerTotalReforma();
    void lerVeiculo();
    void lerComb();
    void lerICMS();
    void lerICMSUFDest();
    void lerIPI();
    void lerII();
    void lerPIS();
    void lerCOFINS();
    void lerISSQN();
    void lerTotal();
    void lerTransp();
    void lerCobr();
    void lerPag();
    void lerInfAdic();
    void lerExportaCompraCana();

    friend struct RegrasTXT;
};
