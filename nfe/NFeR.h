#pragma once
#include "nfe/Leitor.h"
#include "nfe/NFe.h"

// Reads the text of one NF-e XML document (a bare NFe or an nfeProc with its protocol, layouts 2.00,
// 3.10 and 4.00) into a TNFe, group by group in a fixed order. Nothing is validated: what is absent
// keeps its value; only the Id and versao attributes of infNFe are required. Conversion failures
// (dates, times, character references, strict integers) stop the reading with ELumexo, leaving the
// document partly filled.
class TNFeR {
public:
    // Fills `nfe`, which the caller owns.
    explicit TNFeR(TNFe &nfe);

    // The field reader; its Arquivo must hold the document text before LerXml.
    TLeitor Leitor;
    TNFe &NFe;

    // Reads the whole document; returns true or raises ELumexo.
    bool LerXml();

    // More items than this refuse the document (the layout allows 990).
    static constexpr int MaxItens = 10000;

private:
    // Field helpers over the current group of Leitor.
    QString txt(QStringView tag) { return Leitor.rTexto(tcStr, tag); }
    QString esp(QStringView tag) { return Leitor.rTexto(tcEsp, tag); }
    int inteiro(QStringView tag) { return Leitor.rInteiro(tag); }
    double real(QStringView tag) { return Leitor.rDecimal(tag); }
    Currency dec(QStringView tag);
    TDateTime data(QStringView tag) { return Leitor.rData(tcDat, tag); }
    TDateTime dataHora(QStringView tag) { return Leitor.rData(tcDatHor, tag); }
    TDateTime hora(QStringView tag) { return Leitor.rData(tcHor, tag); }
    // Text through the enumeration's code table.
    template <EnumNFe E> E codigo(QStringView tag) { return StrToEnum<E>(txt(tag)); }
    // Integer, then its decimal text through the code table.
    template <EnumNFe E> E codigoInt(QStringView tag) { return StrToEnum<E>(QString::number(inteiro(tag))); }
    // A text that must be an integer; anything else fails.
    static int inteiroEstrito(const QString &texto);

    bool v3() const { return NFe.infNFe.Versao() >= 3.0; }
    bool v4() const { return NFe.infNFe.Versao() >= 4.0; }

    void lerAtributos();
    void lerIde();
    void lerEmitente();
    void lerAvulsa();
    void lerDestinatario();
    template <class Endereco> void lerEndereco(Endereco &e);
    void lerLocal(QStringView grupo, QString &CNPJCPF, QString &xLgr, QString &nro, QString &xCpl, QString &xBairro,
                  int &cMun, QString &xMun, QString &UF);
    void lerAutXML();
    void lerItens();
    void lerItem(TDetCollectionItem &item);
    void lerProduto(TProd &prod);
    void lerImposto(TImposto &imp);
    void lerTotais();
    void lerTotaisReforma();
    void lerIBSCBS(TIBSCBS &g);
    void lerIS(TIS &g);
    template <class G> void lerAliquotaReforma(G &g, QStringView aliquota, QStringView valor, Currency &p, Currency &v);
    void lerCredPres(QStringView grupo, TgCredPres &c);
    void lerTransporte();
    void lerCobranca();
    void lerPagamentos();
    void lerInfAdic();
    void lerExportaCompraCana();
    void lerAssinatura();
    void lerProtocolo();

    QChar m_aspas = u'"';
};
