// The record rules of the TXT reader: one function per record type or family of types.
#include "nfe/NFeR.h"
#include "nfe/NFeRTXT.h"

#include "core/Erro.h"

#include <QHash>

// Maps each record type to the member function that reads it. As a friend of TNFeRTXT it can take
// the addresses of the private ler functions, so each rule is called as a plain member of the
// reader and sees its current record state (ID, m_partes, m_camposLayout, m_doc).
struct RegrasTXT {
    using Regra = void (TNFeRTXT::*)();

    // Built once, on the first call, as a function-local static, which C++ initializes exactly
    // once even across threads; every later lookup reuses it. Keys are upper case, and LerRegistro
    // upper-cases the type before looking it up, so a line starting "h|" finds the rule of "H".
    static const QHash<QString, Regra> &tabela()
    {
        static const QHash<QString, Regra> t = [] {
            QHash<QString, Regra> h;
            // liga binds a list of types to one rule. QHash::insert replaces an existing key, so a
            // type listed twice keeps only its last binding. A type listed nowhere has no rule,
            // and LerRegistro skips its lines without error.
            auto liga = [&h](std::initializer_list<const char *> tipos, Regra r) {
                for (const char *tipo : tipos)
                    h.insert(QString::fromLatin1(tipo), r);
            };
            liga({"B"}, &TNFeRTXT::lerB);
            // Pairs such as B13 and BA02 share one branch in lerNFref and are read the same way.
            // B20D, BA13, B20E and BA14 add no reference of their own; they only complete the last
            // one.
            liga({"B13", "BA02", "B14", "BA03", "B20A", "BA10", "B20D", "BA13", "B20E", "BA14", "B20I", "B20J", "BA20"},
                 &TNFeRTXT::lerNFref);
            // C fills the emitter's name and registrations, C02 and C02A its document number, and
            // C05 its address, all on the single Emit group of the document.
            liga({"C", "C02", "C02A", "C05"}, &TNFeRTXT::lerEmit);
            liga({"D"}, &TNFeRTXT::lerAvulsa);
            liga({"E", "E02", "E03", "E03A", "E05"}, &TNFeRTXT::lerDest);
            liga({"F", "F02", "F02A", "G", "G02", "G02A"}, &TNFeRTXT::lerRetiradaEntrega);
            liga({"GA02", "GA03"}, &TNFeRTXT::lerAutXML);
            liga({"H"}, &TNFeRTXT::lerH);
            liga({"I"}, &TNFeRTXT::lerI);
            // Every type here is read through ultimoItem, so it needs an item already opened by an
            // H line and throws when none came before.
            liga({"I05A", "I05C", "I18", "I25", "I50", "I52", "I80", "K", "L", "LB", "M", "UA"}, &TNFeRTXT::lerDetalheProd);
            liga({"J", "JA"}, &TNFeRTXT::lerVeiculo);
            liga({"L01", "LA", "L105", "LA07", "LA1", "LA11", "L109", "L114", "L117"}, &TNFeRTXT::lerComb);
            // These N records differ only in which fields their layout row lists. lerICMS reads
            // the same full list from each of them, and only N10A and N10B change the CST
            // afterwards.
            liga({"N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10", "N10A", "N10B", "N10C", "N10D", "N10E",
                  "N10F", "N10G", "N10H"},
                 &TNFeRTXT::lerICMS);
            liga({"NA"}, &TNFeRTXT::lerICMSUFDest);
            liga({"O", "O07", "O08", "O10", "O11"}, &TNFeRTXT::lerIPI);
            liga({"P"}, &TNFeRTXT::lerII);
            liga({"Q02", "Q03", "Q04", "Q05", "Q07", "Q10", "R", "R02", "R04"}, &TNFeRTXT::lerPIS);
            liga({"S02", "S03", "S04", "S05", "S07", "S09", "T", "T02", "T04"}, &TNFeRTXT::lerCOFINS);
            liga({"U"}, &TNFeRTXT::lerISSQN);
            // W02 and W04C, W04E and W04G write some of the same ICMS totals. When several appear,
            // the values of the later line remain.
            liga({"W02", "W04C", "W04E", "W04G", "W17", "W23"}, &TNFeRTXT::lerTotal);
            liga({"B31"}, &TNFeRTXT::lerCompraGov);
            liga({"UB01", "UB12", "UB68", "UB73", "UB82A", "UB84", "UB112", "UB116", "UB131"}, &TNFeRTXT::lerReforma);
            liga({"W31", "W34"}, &TNFeRTXT::lerTotalReforma);
            liga({"X", "X03", "X04", "X05", "X11", "X18", "X22", "X26", "X33"}, &TNFeRTXT::lerTransp);
            liga({"Y02", "Y07"}, &TNFeRTXT::lerCobr);
            // YA, YA01 and YA09 all go to lerPag. It decides which of YA and YA01 carries the
            // payments from the layout and from whether the file holds any YA01 line.
            liga({"YA", "YA01", "YA09"}, &TNFeRTXT::lerPag);
            liga({"Z", "Z04", "Z07", "Z10"}, &TNFeRTXT::lerInfAdic);
            liga({"ZA", "ZB", "ZC", "ZC04", "ZC10"}, &TNFeRTXT::lerExportaCompraCana);
            return h;
        }();
        return t;
    }
};

// Splits the current line, finds its layout row and dispatches to its rule. Example: the line
// "H|1|info" is held as "§H|1|info|" and splits into "H", "1", "info" and a final empty part made
// by the added "|". ID becomes "H", and the layout position of a field indexes m_partes directly,
// with position 1 holding "1".
void TNFeRTXT::LerRegistro()
{
    // Registro is "§" + line + "|": the type runs from after the "§" to the first "|".
    const QStringView linha = QStringView(Registro).mid(Registro.startsWith(u'§') ? 1 : 0);
    // Cleared for every line so that no part of the previous record stays visible when the current
    // one is shorter.
    m_partes.clear();
    // split keeps empty parts by default, so "a||b" yields an empty middle field and every later
    // field stays at the position its layout row gives it.
    for (QStringView parte : linha.split(u'|'))
        m_partes.append(parte.toString());
    // An empty m_partes cannot come from split, which always yields at least one part; the check
    // only keeps first() from being called on an empty list.
    ID = m_partes.isEmpty() ? QString() : m_partes.first().toUpper();
    // With no layout, or no row for this type, m_camposLayout is nullptr and valor returns empty
    // for every field. dec and inteiro then read zero, and the date readers read 0.
    m_camposLayout = m_layout ? m_layout->Campos(ID) : nullptr;
    // Must come after m_camposLayout is set: the rules read every field through it, and lerPag may
    // replace it for its own record.
    const auto &tabela = RegrasTXT::tabela();
    const auto regra = tabela.constFind(ID);
    // A type without a rule is ignored silently; no error is raised for an unknown record.
    if (regra != tabela.constEnd())
        (this->*regra.value())();
}

// ---------------------------------------------------------------------------------------------------

void TNFeRTXT::lerB()
{
    // B fills the identification group. Each field read below overwrites the group's value, so a
    // second B line would replace the first.
    TIde &ide = m_doc->Ide;
    ide.cUF = inteiro("cUF");
    ide.cNF = inteiro("cNF");
    ide.natOp = str("natOp");
    // Before 4.00 the payment indicator belongs to the identification. From 4.00 lerPag reads it
    // for each payment instead.
    if (m_v < 4.00)
        ide.indPag = cod<TpcnIndicadorPagamento>("indPag");
    ide.modelo = inteiro("mod");
    ide.serie = inteiro("serie");
    ide.nNF = inteiro("nNF");
    // Before 3.10 the issue date, exit date and exit time are separate fields. From 3.10 each is
    // one date-time, shaped year-month-day, a separator, then hour:minute:second. dataHora takes
    // the date from characters 1 to 10 and the time from characters 12 to 19, and anything after
    // the seconds is not read. An empty dhSaiEnt gives 0.
    if (m_v < 3.10) {
        ide.dEmi = data("dEmi");
        ide.dSaiEnt = data("dSaiEnt");
        ide.hSaiEnt = hora("hSaiEnt");
    } else {
        ide.dEmi = dataHora("dhEmi");
        ide.dSaiEnt = dataHora("dhSaiEnt");
    }
    // cod passes the field through str, so references are resolved, and then converts the text to
    // the enum with StrToEnum.
    ide.tpNF = cod<TpcnTipoNFe>("tpNF");
    ide.idDest = cod<TpcnDestinoOperacao>("idDest");
    ide.cMunFG = inteiro("cMunFG");
    ide.tpImp = cod<TpcnTipoImpressao>("tpImp");
    ide.tpEmis = cod<TpcnTipoEmissao>("tpEmis");
    ide.cDV = inteiro("cDV");
    ide.tpAmb = cod<TpcnTipoAmbiente>("tpAmb");
    ide.finNFe = cod<TpcnFinalidadeNFe>("finNFe");
    ide.indFinal = cod<TpcnConsumidorFinal>("indFinal");
    ide.indPres = cod<TpcnPresencaComprador>("indPres");
    ide.procEmi = cod<TpcnProcessoEmissao>("procEmi");
    ide.verProc = str("verProc");
    // The contingency date-time is usually empty, which dataHora reads as 0 without error.
    ide.dhCont = dataHora("dhCont");
    ide.xJust = str("xJust");
}

void TNFeRTXT::lerNFref()
{
    TNFrefCollection &refs = m_doc->Ide.NFref;
    // These four records carry only the producer's document number, CNPJ for B20D and BA13 and CPF
    // for B20E and BA14. It goes on the last reference in the collection. With no reference before
    // them they are dropped, unlike I25, I52 or X33, which throw.
    if (ID == u"B20D" || ID == u"BA13" || ID == u"B20E" || ID == u"BA14") {
        // These complete the producer's invoice of the record before; alone they have nothing to complete.
        if (refs.Count() > 0)
            refs[refs.Count() - 1].RefNFP.CNPJCPF = (ID == u"B20D" || ID == u"BA13") ? esp("CNPJ") : esp("CPF");
        return;
    }
    // Every other type adds a new reference, so each line yields its own entry, in file order.
    TNFrefCollectionItem &ref = refs.Add();
    if (ID == u"B13" || ID == u"BA02") {
        ref.refNFe = esp("refNFe");
    } else if (ID == u"B14" || ID == u"BA03") {
        ref.RefNF.cUF = inteiro("cUF");
        ref.RefNF.AAMM = esp("AAMM");
        ref.RefNF.CNPJ = esp("CNPJ");
        ref.RefNF.modelo = inteiro("mod");
        ref.RefNF.serie = inteiro("serie");
        ref.RefNF.nNF = inteiro("nNF");
    } else if (ID == u"B20A" || ID == u"BA10") {
        ref.RefNFP.cUF = inteiro("cUF");
        ref.RefNFP.AAMM = esp("AAMM");
        ref.RefNFP.IE = str("IE");
        // The producer's invoice model is kept as text, while the plain invoice's model in the
        // branch above goes through inteiro.
        ref.RefNFP.modelo = str("mod");
        ref.RefNFP.serie = inteiro("serie");
        ref.RefNFP.nNF = inteiro("nNF");
        // From 3.10 the producer's-invoice record also carries a transport document key.
        if (m_v >= 3.10)
            ref.refCTe = esp("refCTe");
    } else if (ID == u"B20I") {
        ref.refCTe = esp("refCTe");
    } else { // B20J, BA20
        ref.RefECF.modelo = cod<TpcnECFModRef>("mod");
        ref.RefECF.nECF = str("nECF");
        ref.RefECF.nCOO = str("nCOO");
    }
}

// Shared by the emitter's C05 and the recipient's E05 rules; Ender only needs members of these
// names. inteiro keeps only digits, so a CEP written "01310-100" becomes 1310100, losing its
// leading zero, and a run of digits beyond the int range throws.
template <class Ender> void TNFeRTXT::lerEndereco(Ender &e)
{
    e.xLgr = str("xLgr");
    e.nro = str("nro");
    e.xCpl = str("xCpl");
    e.xBairro = str("xBairro");
    e.cMun = inteiro("cMun");
    e.xMun = str("xMun");
    e.UF = str("UF");
    e.CEP = inteiro("CEP");
    e.cPais = inteiro("cPais"); // no default country here: an empty code reads 0
    e.xPais = str("xPais");
    e.fone = str("fone");
}

void TNFeRTXT::lerEmit()
{
    TEmit &e = m_doc->Emit;
    // C takes the CNPJ and falls back to CPF when the CNPJ field is empty, so either kind of
    // number can come on the C line itself.
    if (ID == u"C") {
        e.xNome = str("xNome");
        e.xFant = str("xFant");
        e.IE = str("IE");
        e.IEST = str("IEST");
        e.IM = str("IM");
        e.CNAE = str("CNAE");
        e.CRT = cod<TpcnCRT>("CRT");
        e.CNPJCPF = str("CNPJ");
        if (e.CNPJCPF.isEmpty())
            e.CNPJCPF = str("CPF");
    } else if (ID == u"C02" || ID == u"C02A") {
        // C02 and C02A fill the number only while it is still empty. A value already taken from C,
        // or from an earlier C02 or C02A, wins over a later one.
        if (e.CNPJCPF.isEmpty())
            e.CNPJCPF = ID == u"C02" ? str("CNPJ") : str("CPF");
    } else { // C05
        lerEndereco(e.EnderEmit);
    }
}

// D has a single group, so a later D line overwrites every field. vDAR goes through dec and reads
// 0 when empty, and an empty date reads 0.
void TNFeRTXT::lerAvulsa()
{
    TAvulsa &a = m_doc->Avulsa;
    a.CNPJ = str("CNPJ");
    a.xOrgao = str("xOrgao");
    a.matr = str("matr");
    a.xAgente = str("xAgente");
    a.fone = str("fone");
    a.UF = str("UF");
    a.nDAR = str("nDAR");
    a.dEmi = data("dEmi");
    a.vDAR = dec("vDAR");
    a.repEmi = str("repEmi");
    a.dPag = data("dPag");
}

void TNFeRTXT::lerDest()
{
    TDest &dest = m_doc->Dest;
    // E fills the recipient's name and registrations; the number, the foreign id and the address
    // come in their own records below.
    if (ID == u"E") {
        dest.xNome = str("xNome");
        dest.indIEDest = cod<TpcnindIEDest>("indIEDest");
        dest.IE = str("IE");
        dest.ISUF = str("ISUF");
        dest.IM = str("IM");
        dest.Email = str("email");
    } else if (ID == u"E02") {
        // E02 and E03 both write CNPJCPF, so when both appear the later line's value remains,
        // unlike the emitter's first-wins rule.
        dest.CNPJCPF = str("CNPJ");
    } else if (ID == u"E03") {
        dest.CNPJCPF = str("CPF");
    } else if (ID == u"E03A") {
        dest.idEstrangeiro = str("idEstrangeiro");
    } else { // E05
        lerEndereco(dest.EnderDest);
    }
}

void TNFeRTXT::lerRetiradaEntrega()
{
    // A generic lambda serves both pickup (F types) and delivery (G types), whose group types only
    // need members of the same names.
    auto ler = [this](auto &local) {
        // A one-character ID (F or G) is the address record. The longer ones carry only the
        // document number, CPF when the type ends in "A" (F02A, G02A) and CNPJ otherwise.
        if (ID.size() > 1) { // F02, F02A, G02, G02A
            local.CNPJCPF = ID.endsWith(u'A') ? str("CPF") : str("CNPJ");
            return;
        }
        local.xLgr = str("xLgr");
        local.nro = str("nro");
        local.xCpl = str("xCpl");
        local.xBairro = str("xBairro");
        local.cMun = inteiro("cMun");
        local.xMun = str("xMun");
        local.UF = str("UF");
    };
    if (ID.startsWith(u'F'))
        ler(m_doc->Retirada);
    else
        ler(m_doc->Entrega);
}

void TNFeRTXT::lerAutXML()
{
    // Each GA02 or GA03 line adds one authorized entry, GA02 with a CNPJ and GA03 with a CPF, so
    // the list keeps file order and any duplicates.
    m_doc->autXML.Add().CNPJCPF = ID == u"GA02" ? str("CNPJ") : str("CPF");
}

// Opens the item that every item-level record up to the next H fills through ultimoItem.
void TNFeRTXT::lerH()
{
    // Each item costs kilobytes in memory: a file of millions of H lines must not exhaust it.
    if (m_doc->Det.Count() >= TNFeR::MaxItens)
        falhaRegistro(QStringLiteral("o documento tem mais de %1 itens; o leiaute da NF-e admite 990.")
                          .arg(TNFeR::MaxItens));
    TDetCollectionItem &item = m_doc->Det.Add();
    // nItem is the count after adding, so the first H gives 1 and the second 2. It follows file
    // order whatever number the file itself writes.
    item.Prod.nItem = m_doc->Det.Count();
    item.infAdProd = str("infAdProd");
}

void TNFeRTXT::lerI()
{
    // Fills the product of the last H. ultimoItem throws a record error when no H came before.
    TProd &p = ultimoItem().Prod;
    p.cProd = str("cProd");
    p.cEAN = str("cEAN");
    p.xProd = str("xProd");
    p.NCM = str("NCM");
    if (m_v >= 4.00) {
        p.CEST = str("CEST");
        p.indEscala = cod<TpcnIndEscala>("indEscala");
        p.CNPJFab = str("CNPJFab");
        p.cBenef = str("cBenef");
    }
    p.EXTIPI = str("EXTIPI");
    // CFOP is read with esp, as found and without reference resolution. LerTxt later accepts a
    // 4.00 layout only when every item's CFOP is exactly four digits.
    p.CFOP = esp("CFOP");
    p.uCom = str("uCom");
    p.qCom = dec("qCom");
    // Unit prices go through real into a double, while quantities and values go through dec into
    // Currency. An empty field reads zero in both.
    p.vUnCom = real("vUnCom");
    p.vProd = dec("vProd");
    p.cEANTrib = str("cEANTrib");
    p.uTrib = str("uTrib");
    p.qTrib = dec("qTrib");
    p.vUnTrib = real("vUnTrib");
    p.vFrete = dec("vFrete");
    p.vSeg = dec("vSeg");
    p.vDesc = dec("vDesc");
    p.vOutro = dec("vOutro");
    p.IndTot = cod<TpcnIndicadorTotal>("indTot");
    p.xPed = str("xPed");
    p.nItemPed = str("nItemPed");
    p.nFCI = str("nFCI");
}

void TNFeRTXT::lerDetalheProd()
{
    TDetCollectionItem &item = ultimoItem();
    TProd &p = item.Prod;
    // I05A adds one NVE per line. I05C and LB overwrite single product fields, and M and UA single
    // item fields.
    if (ID == u"I05A") {
        p.NVE.Add().NVE = str("NVE");
    } else if (ID == u"I05C") {
        p.CEST = str("CEST");
        if (m_v >= 4.00) {
            p.indEscala = cod<TpcnIndEscala>("indEscala");
            p.CNPJFab = str("CNPJFab");
        }
    } else if (ID == u"I18") {
        // Each I18 adds a declaration. The I25 lines that follow attach to it until the next I18.
        TDICollectionItem &di = p.DI.Add();
        di.nDi = str("nDI");
        di.dDi = data("dDI");
        di.xLocDesemb = str("xLocDesemb");
        di.UFDesemb = str("UFDesemb");
        di.dDesemb = data("dDesemb");
        di.tpViaTransp = cod<TpcnTipoViaTransp>("tpViaTransp");
        if (m_v >= 3.10) {
            di.vAFRMM = dec("vAFRMM");
            di.tpIntermedio = cod<TpcnTipoIntermedio>("tpIntermedio");
            di.CNPJ = str("CNPJ");
            di.UFTerceiro = str("UFTerceiro");
        }
        di.cExportador = str("cExportador");
    } else if (ID == u"I25") {
        // An addition needs a declaration to belong to. Without an earlier I18 on this item,
        // reading stops with a record error naming the line.
        if (p.DI.Count() == 0)
            falhaRegistro(QStringLiteral("o item não tem declaração de importação antes dele (falta o registro I18)."));
        TAdiCollectionItem &adi = p.DI[p.DI.Count() - 1].adi.Add();
        adi.nAdicao = inteiro("nAdicao");
        // The layout names the field nSeqAdic; it is stored in nSeqAdi.
        adi.nSeqAdi = inteiro("nSeqAdic");
        adi.cFabricante = str("cFabricante");
        adi.vDescDI = dec("vDescDI");
        adi.nDraw = str("nDraw");
    } else if (ID == u"I50") {
        p.detExport.Add().nDraw = str("nDraw");
    } else if (ID == u"I52") {
        // I52 completes the last I50 of the item rather than adding an entry, and throws when none
        // exists.
        if (p.detExport.Count() == 0)
            falhaRegistro(QStringLiteral("o item não tem detalhe de exportação antes dele (falta o registro I50)."));
        TdetExportCollectionItem &e = p.detExport[p.detExport.Count() - 1];
        e.nRE = str("nRE");
        e.chNFe = str("chNFe");
        e.qExport = dec("qExport");
    } else if (ID == u"I80") {
        TrastroCollectionItem &r = p.rastro.Add();
        r.nLote = str("nLote");
        r.qLote = dec("qLote");
        r.dFab = data("dFab");
        r.dVal = data("dVal");
        r.cAgreg = str("cAgreg");
    } else if (ID == u"K") {
        TmedCollectionItem &m = p.med.Add();
        // From 4.00 the medicine record carries only the ANVISA code and the maximum price. Before
        // it, K carries lot, quantity, dates and price.
        if (m_v >= 4.00) {
            m.cProdANVISA = str("cProdANVISA");
            m.vPMC = dec("vPMC");
        } else {
            m.nLote = str("nLote");
            m.qLote = dec("qLote");
            m.dFab = data("dFab");
            m.dVal = data("dVal");
            m.vPMC = dec("vPMC");
        }
    } else if (ID == u"L") {
        TarmaCollectionItem &a = p.arma.Add();
        a.tpArma = cod<TpcnTipoArma>("tpArma");
        // nSerie and nCano pass through inteiro and back to text, so non-digits are dropped and
        // leading zeros lost: "A-0123" becomes "123".
        a.nSerie = QString::number(inteiro("nSerie"));
        a.nCano = QString::number(inteiro("nCano"));
        a.descr = str("descr");
    } else if (ID == u"LB") {
        p.nRECOPI = str("nRECOPI");
    } else if (ID == u"M") {
        item.Imposto.vTotTrib = dec("vTotTrib");
    } else { // UA
        item.pDevol = dec("pDevol");
        item.vIPIDevol = dec("vIPIDevol");
    }
}

void TNFeRTXT::lerVeiculo()
{
    // J and JA share this rule and overwrite the single vehicle group of the last item. Most
    // fields stay text, while years, types and capacity go through inteiro.
    TveicProd &v = ultimoItem().Prod.veicProd;
    v.tpOP = cod<TpcnTipoOperacao>("tpOp");
    v.chassi = str("chassi");
    v.cCor = str("cCor");
    v.xCor = str("xCor");
    v.pot = str("pot");
    v.Cilin = str("Cilin");
    v.pesoL = str("pesoL");
    v.pesoB = str("pesoB");
    v.nSerie = str("nSerie");
    v.tpComb = str("tpComb");
    v.nMotor = str("nMotor");
    v.CMT = str("CMT");
    v.dist = str("dist");
    v.anoMod = inteiro("anoMod");
    v.anoFab = inteiro("anoFab");
    v.tpPint = str("tpPint");
    v.tpVeic = inteiro("tpVeic");
    v.espVeic = inteiro("espVeic");
    v.VIN = str("VIN");
    v.condVeic = cod<TpcnCondicaoVeiculo>("condVeic");
    v.cMod = str("cMod");
    v.cCorDENATRAN = str("cCorDENATRAN");
    v.lota = inteiro("lota");
    v.tpRest = inteiro("tpRest");
}

void TNFeRTXT::lerComb()
{
    TComb &c = ultimoItem().Prod.comb;
    // L01 and LA start the fuel group. From 4.00 they carry the ANP description and the gas
    // percentages, while earlier versions carry pMixGN.
    if (ID == u"L01" || ID == u"LA") {
        c.cProdANP = inteiro("cProdANP");
        if (m_v >= 4.00) {
            c.descANP = str("descANP");
            c.pGLP = dec("pGLP");
            c.pGNn = dec("pGNn");
            c.pGNi = dec("pGNi");
            c.vPart = dec("vPart");
        } else {
            c.pMixGN = dec("pMixGN");
        }
        c.CODIF = esp("CODIF");
        c.qTemp = dec("qTemp");
        c.UFcons = str("UFCons");
    } else if (ID == u"L105" || ID == u"LA07") {
        c.CIDE.qBCProd = dec("qBCProd");
        c.CIDE.vAliqProd = dec("vAliqProd");
        c.CIDE.vCIDE = dec("vCIDE");
    } else if (ID == u"LA1" || ID == u"LA11") {
        c.encerrante.nBico = inteiro("nBico");
        c.encerrante.nBomba = inteiro("nBomba");
        c.encerrante.nTanque = inteiro("nTanque");
        c.encerrante.vEncIni = dec("vEncIni");
        c.encerrante.vEncFin = dec("vEncFin");
    } else if (ID == u"L109") {
        c.ICMS.vBCICMS = dec("vBCICMS");
        c.ICMS.vICMS = dec("vICMS");
        c.ICMS.vBCICMSST = dec("vBCICMSST");
        c.ICMS.vICMSST = dec("vICMSST");
    } else if (ID == u"L114") {
        c.ICMSInter.vBCICMSSTDest = dec("vBCICMSSTDest");
        c.ICMSInter.vICMSSTDest = dec("vICMSSTDest");
    } else { // L117
        c.ICMSCons.vBCICMSSTCons = dec("vBCICMSSTCons");
        c.ICMSCons.vICMSSTCons = dec("vICMSSTCons");
        c.ICMSCons.UFcons = str("UFcons");
    }
}

void TNFeRTXT::lerICMS()
{
    // Each N record writes every field below. A money field absent from its layout row reads as
    // zero and overwrites what an earlier N line of the same item set.
    TICMS &icms = ultimoItem().Imposto.ICMS;
    icms.orig = cod<TpcnOrigemMercadoria>("orig");
    icms.CST = cod<TpcnCSTIcms>("CST");
    // The CST read from the line is remapped by group. N10A turns 10 into cstPart10 and 90 into
    // cstPart90, and N10B turns 41 into cstRep41 and 60 into cstRep60. Any other code stays as
    // read.
    if (ID == u"N10A") { // the sharing group
        if (icms.CST == cst10)
            icms.CST = cstPart10;
        else if (icms.CST == cst90)
            icms.CST = cstPart90;
    } else if (ID == u"N10B") { // ST charged before, passed on
        if (icms.CST == cst41)
            icms.CST = cstRep41;
        else if (icms.CST == cst60)
            icms.CST = cstRep60;
    }
    icms.CSOSN = cod<TpcnCSOSNIcms>("CSOSN");
    icms.modBC = cod<TpcnDeterminacaoBaseIcms>("modBC");
    icms.pRedBC = dec("pRedBC");
    icms.vBC = dec("vBC");
    icms.pICMS = dec("pICMS");
    icms.vICMS = dec("vICMS");
    icms.modBCST = cod<TpcnDeterminacaoBaseIcmsST>("modBCST");
    icms.pMVAST = dec("pMVAST");
    icms.pRedBCST = dec("pRedBCST");
    icms.vBCST = dec("vBCST");
    icms.pICMSST = dec("pICMSST");
    icms.vICMSST = dec("vICMSST");
    icms.UFST = str("UFST");
    icms.pBCOp = dec("pBCOp");
    icms.vBCSTRet = dec("vBCSTRet");
    icms.vICMSSTRet = dec("vICMSSTRet");
    icms.motDesICMS = cod<TpcnMotivoDesoneracaoICMS>("motDesICMS");
    icms.pCredSN = dec("pCredSN");
    icms.vCredICMSSN = dec("vCredICMSSN");
    icms.vBCSTDest = dec("vBCSTDest");
    icms.vICMSDeson = dec("vICMSDeson");
    // The FCP and effective-rate fields exist only from 4.00 and are not read for earlier
    // versions.
    if (m_v >= 4.00) {
        icms.pFCP = dec("pFCP");
        icms.vFCP = dec("vFCP");
        icms.vBCFCP = dec("vBCFCP");
        icms.vBCFCPST = dec("vBCFCPST");
        icms.pFCPST = dec("pFCPST");
        icms.vFCPST = dec("vFCPST");
        icms.pST = dec("pST");
        icms.vBCFCPSTRet = dec("vBCFCPSTRet");
        icms.pFCPSTRet = dec("pFCPSTRet");
        icms.vFCPSTRet = dec("vFCPSTRet");
        icms.pRedBCEfet = dec("pRedBCEfet");
        icms.vBCEfet = dec("vBCEfet");
        icms.pICMSEfet = dec("pICMSEfet");
        icms.vICMSEfet = dec("vICMSEfet");
    }
}

void TNFeRTXT::lerICMSUFDest()
{
    // NA fills the destination-state group of the last item. The FCP base field is read only from
    // 4.00.
    TICMSUFDest &u = ultimoItem().Imposto.ICMSUFDest;
    u.vBCUFDest = dec("vBCUFDest");
    if (m_v >= 4.00)
        u.vBCFCPUFDest = dec("vBCFCPUFDest");
    u.pFCPUFDest = dec("pFCPUFDest");
    u.vFCPUFDest = dec("vFCPUFDest");
    u.pICMSUFDest = dec("pICMSUFDest");
    u.pICMSInter = dec("pICMSInter");
    u.pICMSInterPart = dec("pICMSInterPart");
    u.vICMSUFDest = dec("vICMSUFDest");
    u.vICMSUFRemet = dec("vICMSUFRemet");
}

void TNFeRTXT::lerIPI()
{
    TIPI &ipi = ultimoItem().Imposto.IPI;
    // O carries the IPI header. clEnq is read only up to 3.10 inclusive.
    if (ID == u"O") {
        if (m_v <= 3.10)
            ipi.clEnq = str("clEnq");
        ipi.CNPJProd = str("CNPJProd");
        ipi.cSelo = str("cSelo");
        ipi.qSelo = inteiro("qSelo");
        ipi.cEnq = str("cEnq");
    } else if (ID == u"O07" || ID == u"O08") {
        ipi.CST = cod<TpcnCstIpi>("CST");
        if (ID == u"O07")
            ipi.vIPI = dec("vIPI");
    } else if (ID == u"O10") {
        ipi.vBC = dec("vBC");
        ipi.pIPI = dec("pIPI");
        ipi.vIPI = dec("vIPI");
    } else { // O11
        ipi.qUnid = dec("qUnid");
        ipi.vUnid = dec("vUnid");
        ipi.vIPI = dec("vIPI");
    }
}

void TNFeRTXT::lerII()
{
    TII &ii = ultimoItem().Imposto.II;
    // The layout's vBC goes into the member vBc.
    ii.vBc = dec("vBC");
    ii.vDespAdu = dec("vDespAdu");
    ii.vII = dec("vII");
    ii.vIOF = dec("vIOF");
}

void TNFeRTXT::lerPIS()
{
    TImposto &imp = ultimoItem().Imposto;
    TPIS &pis = imp.PIS;
    // Q02 to Q05 set the CST. Q04 sets nothing else, and the others add the values their branch
    // lists.
    if (ID == u"Q02" || ID == u"Q03" || ID == u"Q04" || ID == u"Q05") {
        pis.CST = cod<TpcnCstPis>("CST");
        if (ID == u"Q02") {
            pis.vBC = dec("vBC");
            pis.pPIS = dec("pPIS");
            pis.vPIS = dec("vPIS");
        } else if (ID == u"Q03") {
            pis.qBCProd = dec("qBCProd");
            pis.vAliqProd = dec("vAliqProd");
            pis.vPIS = dec("vPIS");
        } else if (ID == u"Q05") {
            pis.vPIS = dec("vPIS");
        }
    } else if (ID == u"Q07") {
        pis.vBC = dec("vBC");
        pis.pPIS = dec("pPIS");
        if (m_v < 3.10)
            pis.vPIS = dec("vPIS");
    } else if (ID == u"Q10") {
        pis.qBCProd = dec("qBCProd");
        pis.vAliqProd = dec("vAliqProd");
    } else if (ID == u"R") {
        imp.PISST.vPIS = dec("vPIS");
    } else if (ID == u"R02") {
        imp.PISST.vBc = dec("vBC");
        imp.PISST.pPis = dec("pPIS");
    } else { // R04
        imp.PISST.qBCProd = dec("qBCProd");
        imp.PISST.vAliqProd = dec("vAliqProd");
    }
}

void TNFeRTXT::lerCOFINS()
{
    TImposto &imp = ultimoItem().Imposto;
    TCOFINS &cof = imp.COFINS;
    // Like PIS, except that S03 also reads vBC and S04 sets only the CST.
    if (ID == u"S02" || ID == u"S03" || ID == u"S04" || ID == u"S05") {
        cof.CST = cod<TpcnCstCofins>("CST");
        if (ID == u"S02") {
            cof.vBC = dec("vBC");
            cof.pCOFINS = dec("pCOFINS");
            cof.vCOFINS = dec("vCOFINS");
        } else if (ID == u"S03") {
            cof.vBC = dec("vBC");
            cof.qBCProd = dec("qBCProd");
            cof.vAliqProd = dec("vAliqProd");
            cof.vCOFINS = dec("vCOFINS");
        } else if (ID == u"S05") {
            cof.vCOFINS = dec("vCOFINS");
        }
    } else if (ID == u"S07") {
        cof.vBC = dec("vBC");
        cof.pCOFINS = dec("pCOFINS");
    } else if (ID == u"S09") {
        cof.qBCProd = dec("qBCProd");
        cof.vAliqProd = dec("vAliqProd");
    } else if (ID == u"T") {
        imp.COFINSST.vCOFINS = dec("vCOFINS");
    } else if (ID == u"T02") {
        imp.COFINSST.vBC = dec("vBC");
        imp.COFINSST.pCOFINS = dec("pCOFINS");
    } else { // T04
        imp.COFINSST.qBCProd = dec("qBCProd");
        imp.COFINSST.vAliqProd = dec("vAliqProd");
    }
}

void TNFeRTXT::lerISSQN()
{
    // U fills the service-tax group of the last item. Empty money fields read zero and empty codes
    // 0.
    TISSQN &iss = ultimoItem().Imposto.ISSQN;
    iss.vBC = dec("vBC");
    iss.vAliq = dec("vAliq");
    iss.vISSQN = dec("vISSQN");
    iss.cMunFG = inteiro("cMunFG");
    iss.cListServ = str("cListServ");
    iss.vDeducao = dec("vDeducao");
    iss.vOutro = dec("vOutro");
    iss.vDescIncond = dec("vDescIncond");
    iss.vDescCond = dec("vDescCond");
    iss.vISSRet = dec("vISSRet");
    iss.indISS = cod<TpcnindISS>("indISS");
    iss.cServico = str("cServico");
    iss.cMun = inteiro("cMun");
    iss.cPais = inteiro("cPais");
    iss.nProcesso = str("nProcesso");
    iss.indIncentivo = cod<TpcnindIncentivo>("indIncentivo");
    iss.cSitTrib = cod<TpcnISSQNcSitTrib>("cSitTrib");
}

void TNFeRTXT::lerTotal()
{
    TTotal &t = m_doc->Total;
    TICMSTot &icms = t.ICMSTot;
    // W02 writes the full ICMS totals, including three destination-state values that W04C, W04E
    // and W04G also write. A later such line overwrites them.
    if (ID == u"W02") {
        icms.vBC = dec("vBC");
        icms.vICMS = dec("vICMS");
        icms.vICMSDeson = dec("vICMSDeson");
        icms.vFCP = dec("vFCP");
        icms.vFCPUFDest = dec("vFCPUFDest");
        icms.vICMSUFDest = dec("vICMSUFDest");
        icms.vICMSUFRemet = dec("vICMSUFRemet");
        icms.vBCST = dec("vBCST");
        icms.vST = dec("vST");
        icms.vFCPST = dec("vFCPST");
        icms.vFCPSTRet = dec("vFCPSTRet");
        icms.vProd = dec("vProd");
        icms.vFrete = dec("vFrete");
        icms.vSeg = dec("vSeg");
        icms.vDesc = dec("vDesc");
        icms.vII = dec("vII");
        icms.vIPI = dec("vIPI");
        icms.vIPIDevol = dec("vIPIDevol");
        icms.vPIS = dec("vPIS");
        icms.vCOFINS = dec("vCOFINS");
        icms.vOutro = dec("vOutro");
        icms.vNF = dec("vNF");
        icms.vTotTrib = dec("vTotTrib");
    } else if (ID == u"W04C") {
        icms.vICMSUFDest = dec("vICMSUFDest");
        icms.vICMSUFRemet = dec("vICMSUFRemet");
        icms.vFCPUFDest = dec("vFCPUFDest");
    } else if (ID == u"W04E") {
        icms.vICMSUFDest = dec("vICMSUFDest");
    } else if (ID == u"W04G") {
        icms.vICMSUFRemet = dec("vICMSUFRemet");
    } else if (ID == u"W17") {
        TISSQNtot &iss = t.ISSQNtot;
        iss.vServ = dec("vServ");
        iss.vBC = dec("vBC");
        iss.vISS = dec("vISS");
        iss.vPIS = dec("vPIS");
        iss.vCOFINS = dec("vCOFINS");
        iss.dCompet = data("dCompet");
        iss.vDeducao = dec("vDeducao");
        iss.vOutro = dec("vOutro");
        iss.vDescIncond = dec("vDescIncond");
        iss.vDescCond = dec("vDescCond");
        iss.vISSRet = dec("vISSRet");
        iss.cRegTrib = cod<TpcnRegTribISSQN>("cRegTrib");
    } else { // W23
        TretTrib &r = t.retTrib;
        r.vRetPIS = dec("vRetPIS");
        r.vRetCOFINS = dec("vRetCOFINS");
        r.vRetCSLL = dec("vRetCSLL");
        r.vBCIRRF = dec("vBCIRRF");
        r.vIRRF = dec("vIRRF");
        r.vBCRetPrev = dec("vBCRetPrev");
        r.vRetPrev = dec("vRetPrev");
    }
}

void TNFeRTXT::lerTransp()
{
    TTransp &t = m_doc->Transp;
    // X sets the freight mode, X03 to X05 the carrier, X11 the retained ICMS and X18 the vehicle,
    // all single groups.
    if (ID == u"X") {
        t.modFrete = cod<TpcnModalidadeFrete>("modFrete");
    } else if (ID == u"X03") {
        t.Transporta.xNome = str("xNome");
        t.Transporta.IE = str("IE");
        t.Transporta.xEnder = str("xEnder");
        t.Transporta.xMun = str("xMun");
        t.Transporta.UF = str("UF");
    } else if (ID == u"X04") {
        t.Transporta.CNPJCPF = str("CNPJ");
    } else if (ID == u"X05") {
        t.Transporta.CNPJCPF = str("CPF");
    } else if (ID == u"X11") {
        t.retTransp.vServ = dec("vServ");
        t.retTransp.vBCRet = dec("vBCRet");
        t.retTransp.pICMSRet = dec("pICMSRet");
        t.retTransp.vICMSRet = dec("vICMSRet");
        t.retTransp.CFOP = esp("CFOP");
        t.retTransp.cMunFG = inteiro("cMunFG");
    } else if (ID == u"X18") {
        t.veicTransp.placa = str("placa");
        t.veicTransp.UF = str("UF");
        t.veicTransp.RNTC = str("RNTC");
    } else if (ID == u"X22") {
        // Each X22 adds a trailer and also writes vagao and balsa on the transport group itself,
        // so the last X22 line's values remain there.
        TreboqueCollectionItem &r = t.Reboque.Add();
        r.placa = str("placa");
        r.UF = str("UF");
        r.RNTC = str("RNTC");
        t.vagao = str("vagao");
        t.balsa = str("balsa");
    } else if (ID == u"X26") {
        // Each X26 adds a volume, and the X33 seal lines that follow attach to it.
        TVolCollectionItem &v = t.Vol.Add();
        v.qVol = inteiro("qVol");
        v.esp = str("esp");
        v.marca = str("marca");
        v.nVol = str("nVol");
        v.pesoL = dec("pesoL");
        v.pesoB = dec("pesoB");
    } else { // X33
        // A seal without an earlier volume stops the reading with a record error.
        if (t.Vol.Count() == 0)
            falhaRegistro(QStringLiteral("não há volume antes dele (falta o registro X26)."));
        t.Vol[t.Vol.Count() - 1].Lacres.Add().nLacre = str("nLacre");
    }
}

void TNFeRTXT::lerCobr()
{
    TCobr &c = m_doc->Cobr;
    // Y02 fills the single invoice group, and each Y07 adds one installment in file order.
    if (ID == u"Y02") {
        c.Fat.nFat = str("nFat");
        c.Fat.vOrig = dec("vOrig");
        c.Fat.vDesc = dec("vDesc");
        c.Fat.vLiq = dec("vLiq");
    } else { // Y07
        TDupCollectionItem &d = c.Dup.Add();
        d.nDup = str("nDup");
        d.dVenc = data("dVenc");
        d.vDup = dec("vDup");
    }
}

void TNFeRTXT::lerPag()
{
    TpagCollection &pag = m_doc->pag;
    // YA09 carries only the change and adds no payment.
    if (ID == u"YA09") {
        pag.vTroco = dec("vTroco");
        return;
    }
    // The layout decides whether payments may come in YA01 lines. m_layout is set by lerTodos
    // before any record is read.
    const bool emYA01 = m_layout && m_layout->PagamentoEmYA01();
    // Under a layout that does not use YA01, such lines are ignored.
    if (ID == u"YA01" && !emYA01)
        return; // not a record of the version's own table
    // m_temYA01 is computed by lerTodos over the whole file before any record is read, so a YA
    // line placed ahead of the YA01 lines already knows that the payments come in YA01.
    if (ID == u"YA" && emYA01 && m_temYA01) {
        // Writers that put each payment in YA01 keep only the change in YA.
        static const QStringList soTroco = {QStringLiteral("vTroco")};
        // The list is static because m_camposLayout keeps the pointer after this function returns,
        // until the next LerRegistro; a local list would leave it dangling.
        m_camposLayout = &soTroco;
        pag.vTroco = dec("vTroco");
        return;
    }
    if (ID == u"YA01")
        m_camposLayout = m_layout->Campos(u"YA01");
    // In every remaining case each line adds one payment.
    TpagCollectionItem &p = pag.Add();
    // From 4.00 the payment indicator is read per payment, while lerB reads it for earlier
    // versions.
    if (m_v >= 4.00)
        p.indPag = cod<TpcnIndicadorPagamento>("indPag");
    p.tPag = cod<TpcnFormaPagamento>("tPag");
    p.vPag = dec("vPag");
    // tpIntegra comes from the field the layout names "card".
    p.tpIntegra = cod<TtpIntegra>("card");
    p.CNPJ = str("CNPJ");
    p.tBand = cod<TpcnBandeiraCartao>("tBand");
    p.cAut = str("cAut");
}

void TNFeRTXT::lerInfAdic()
{
    TInfAdic &inf = m_doc->InfAdic;
    // Z overwrites both free texts. Z04, Z07 and Z10 each add one entry to their lists.
    if (ID == u"Z") {
        inf.infAdFisco = str("infAdFisco");
        inf.infCpl = str("infCpl");
    } else if (ID == u"Z04") {
        TobsContCollectionItem &o = inf.obsCont.Add();
        o.xCampo = str("xCampo");
        o.xTexto = str("xTexto");
    } else if (ID == u"Z07") {
        TobsFiscoCollectionItem &o = inf.obsFisco.Add();
        o.xCampo = str("xCampo");
        o.xTexto = str("xTexto");
    } else { // Z10
        TprocRefCollectionItem &p = inf.procRef.Add();
        p.nProc = str("nProc");
        p.indProc = cod<TpcnIndicadorProcesso>("indProc");
    }
}

void TNFeRTXT::lerExportaCompraCana()
{
    // ZA, ZB and ZC overwrite single groups, while ZC04 and ZC10 each add an entry to the cane
    // group's lists.
    if (ID == u"ZA") {
        TExporta &e = m_doc->exporta;
        e.UFembarq = str("UFEmbarq");
        e.xLocEmbarq = str("xLocEmbarq");
        e.UFSaidaPais = str("UFSaidaPais");
        e.xLocExporta = str("xLocExporta");
        e.xLocDespacho = str("xLocDespacho");
    } else if (ID == u"ZB") {
        TCompra &c = m_doc->compra;
        c.xNEmp = str("xNEmp");
        c.xPed = str("xPed");
        c.xCont = str("xCont");
    } else if (ID == u"ZC") {
        TCana &c = m_doc->cana;
        c.safra = str("safra");
        c.ref = str("ref");
        // The cane quantities go through real into doubles, while the money values go through dec.
        c.qTotMes = real("qTotMes");
        c.qTotAnt = real("qTotAnt");
        c.qTotGer = real("qTotGer");
        c.vFor = dec("vFor");
        c.vTotDed = dec("vTotDed");
        c.vLiqFor = dec("vLiqFor");
    } else if (ID == u"ZC04") {
        TForDiaCollectionItem &f = m_doc->cana.fordia.Add();
        f.dia = inteiro("dia");
        f.qtde = dec("qtde");
    } else { // ZC10
        TDeducCollectionItem &d = m_doc->cana.deduc.Add();
        d.xDed = str("xDed");
        d.vDed = dec("vDed");
    }
}

// ---------------------------------------------------------------------------------------------------
// The tax reform's records.

void TNFeRTXT::lerCompraGov()
{
    // B31 fills the government-purchase group of the identification, not of an item, so it needs
    // no H line.
    TgCompraGov &g = m_doc->Ide.gCompraGov;
    g.tpEnteGov = inteiro("tpEnteGov");
    g.pRedutor = dec("pRedutor");
    g.tpOperGov = inteiro("tpOperGov");
}

namespace {
// The deferral, returned tax and reduction of gIBSUF, gIBSMun or gCBS, named with the group's suffix.
template <class G, class Dec> void lerAjustesAliquota(G &a, const char *sufixo, Dec dec)
{
    // Builds the field name from a base and the group suffix, for example "pDif" with "UF" gives
    // "pDifUF" and "vDevTrib" with "CBS" gives "vDevTribCBS". The temporary QByteArray lives until
    // the end of the full expression, so constData stays valid during the dec call. dec comes in
    // as a callable because this free function cannot call the private member itself.
    const auto nome = [sufixo](const char *base) { return QByteArray(base) + sufixo; };
    a.gDif.pDif = dec(nome("pDif").constData());
    a.gDif.vDif = dec(nome("vDif").constData());
    a.gDevTrib.vDevTrib = dec(nome("vDevTrib").constData());
    a.gRed.pRedAliq = dec(nome("pRedAliq").constData());
    a.gRed.pAliqEfet = dec(nome("pAliqEfet").constData());
}
} // namespace

void TNFeRTXT::lerReforma()
{
    // Every UB record is read into the last item and throws through ultimoItem when no H came
    // before.
    TImposto &imp = ultimoItem().Imposto;
    TIBSCBS &g = imp.IBSCBS;
    TgIBSCBS &b = g.gIBSCBS;
    // The lambda lets lerAjustesAliquota reach the private dec through this reader.
    const auto decimal = [this](const char *nome) { return dec(nome); };
    if (ID == u"UB01") {
        TIS &is = imp.IS;
        // CST and class codes are read with esp, as found, without reference resolution.
        is.CSTIS = esp("CSTIS");
        is.cClassTribIS = esp("cClassTribIS");
        is.vBCIS = dec("vBCIS");
        is.pIS = dec("pIS");
        is.pISEspec = dec("pISEspec");
        is.uTrib = str("uTrib");
        is.qTrib = dec("qTrib");
        is.vIS = dec("vIS");
    } else if (ID == u"UB12") {
        // UB12 overwrites the item's main IBS and CBS group on each line.
        g.CST = esp("CST");
        g.cClassTrib = esp("cClassTrib");
        g.indDoacao = esp("indDoacao");
        b.vBC = dec("vBC");
        b.gIBSUF.pIBSUF = dec("pIBSUF");
        b.gIBSUF.vIBSUF = dec("vIBSUF");
        lerAjustesAliquota(b.gIBSUF, "UF", decimal);
        b.gIBSMun.pIBSMun = dec("pIBSMun");
        b.gIBSMun.vIBSMun = dec("vIBSMun");
        lerAjustesAliquota(b.gIBSMun, "Mun", decimal);
        b.gCBS.pCBS = dec("pCBS");
        b.gCBS.vCBS = dec("vCBS");
        // vIBS is derived after both parts are read: with vIBSUF 10.00 and vIBSMun 2.50 it becomes
        // 12.50.
        lerAjustesAliquota(b.gCBS, "CBS", decimal);
        // The record has no vIBS of its own: it is the state's and the municipality's IBS together.
        b.vIBS = b.gIBSUF.vIBSUF + b.gIBSMun.vIBSMun;
    } else if (ID == u"UB68") {
        // UB68 to UB131 each fill their own subgroup of the same item, overwriting only the fields
        // they list.
        TgTribRegular &r = b.gTribRegular;
        r.CSTReg = esp("CSTReg");
        r.cClassTribReg = esp("cClassTribReg");
        r.pAliqEfetRegIBSUF = dec("pAliqEfetRegIBSUF");
        r.vTribRegIBSUF = dec("vTribRegIBSUF");
        r.pAliqEfetRegIBSMun = dec("pAliqEfetRegIBSMun");
        r.vTribRegIBSMun = dec("vTribRegIBSMun");
        r.pAliqEfetRegCBS = dec("pAliqEfetRegCBS");
        r.vTribRegCBS = dec("vTribRegCBS");
    } else if (ID == u"UB73") {
        TgCredPresOper &c = g.gCredPresOper;
        c.vBCCredPres = dec("vBCCredPres");
        c.cCredPres = esp("cCredPres");
        c.gIBSCredPres.pCredPres = dec("pCredPresIBS");
        c.gIBSCredPres.vCredPres = dec("vCredPresIBS");
        c.gIBSCredPres.vCredPresCondSus = dec("vCredPresCondSusIBS");
        c.gCBSCredPres.pCredPres = dec("pCredPresCBS");
        c.gCBSCredPres.vCredPres = dec("vCredPresCBS");
        c.gCBSCredPres.vCredPresCondSus = dec("vCredPresCondSusCBS");
    } else if (ID == u"UB82A") {
        TgTribCompraGov &c = b.gTribCompraGov;
        c.pAliqIBSUF = dec("pAliqIBSUF");
        c.vTribIBSUF = dec("vTribIBSUF");
        c.pAliqIBSMun = dec("pAliqIBSMun");
        c.vTribIBSMun = dec("vTribIBSMun");
        c.pAliqCBS = dec("pAliqCBS");
        c.vTribCBS = dec("vTribCBS");
    } else if (ID == u"UB84") {
        TgIBSCBSMono &m = g.gIBSCBSMono;
        m.qBCMono = dec("qBCMono");
        m.adRemIBS = dec("adRemIBS");
        m.adRemCBS = dec("adRemCBS");
        m.vIBSMono = dec("vIBSMono");
        m.vCBSMono = dec("vCBSMono");
        m.vTotIBSMonoItem = dec("vTotIBSMonoItem");
        m.vTotCBSMonoItem = dec("vTotCBSMonoItem");
        m.qBCMonoReten = dec("qBCMonoReten");
        m.adRemIBSReten = dec("adRemIBSReten");
        m.vIBSMonoReten = dec("vIBSMonoReten");
        m.adRemCBSReten = dec("adRemCBSReten");
        m.vCBSMonoReten = dec("vCBSMonoReten");
        m.qBCMonoRet = dec("qBCMonoRet");
        m.adRemIBSRet = dec("adRemIBSRet");
        m.vIBSMonoRet = dec("vIBSMonoRet");
        m.adRemCBSRet = dec("adRemCBSRet");
        m.vCBSMonoRet = dec("vCBSMonoRet");
        m.pDifIBS = dec("pDifIBS");
        m.vIBSMonoDif = dec("vIBSMonoDif");
        m.pDifCBS = dec("pDifCBS");
        m.vCBSMonoDif = dec("vCBSMonoDif");
    } else if (ID == u"UB112") {
        g.gAjusteCompet.competApur = esp("competApur");
        g.gAjusteCompet.vIBS = dec("vIBS");
        g.gAjusteCompet.vCBS = dec("vCBS");
    } else if (ID == u"UB116") {
        g.gEstornoCred.vIBSEstCred = dec("vIBSEstCred");
        g.gEstornoCred.vCBSEstCred = dec("vCBSEstCred");
    } else { // UB131
        g.gCredPresIBSZFM.competApur = esp("competApur");
        g.gCredPresIBSZFM.tpCredPresIBSZFM = esp("tpCredPresIBSZFM");
        g.gCredPresIBSZFM.vCredPresIBSZFM = dec("vCredPresIBSZFM");
    }
}

void TNFeRTXT::lerTotalReforma()
{
    TTotal &t = m_doc->Total;
    // W31 carries only the IS total. The else branch, W34, fills every IBS and CBS total, and a
    // field absent from its row reads zero.
    if (ID == u"W31") {
        t.ISTot.vIS = dec("vIS");
        return;
    }
    TIBSCBSTot &r = t.IBSCBSTot;
    r.vBCIBSCBS = dec("vBCIBSCBS");
    r.gIBS.gIBSUF.vDif = dec("vDifUF");
    r.gIBS.gIBSUF.vDevTrib = dec("vDevTribUF");
    r.gIBS.gIBSUF.vIBSUF = dec("vIBSUF");
    r.gIBS.gIBSMun.vDif = dec("vDifMun");
    r.gIBS.gIBSMun.vDevTrib = dec("vDevTribMun");
    r.gIBS.gIBSMun.vIBSMun = dec("vIBSMun");
    r.gIBS.vIBS = dec("vIBS");
    r.gIBS.vCredPres = dec("vCredPresIBS");
    r.gIBS.vCredPresCondSus = dec("vCredPresCondSusIBS");
    r.gCBS.vDif = dec("vDifCBS");
    r.gCBS.vDevTrib = dec("vDevTribCBS");
    r.gCBS.vCBS = dec("vCBS");
    r.gCBS.vCredPres = dec("vCredPresCBS");
    r.gCBS.vCredPresCondSus = dec("vCredPresCondSusCBS");
    r.gMono.vIBSMono = dec("vIBSMono");
    r.gMono.vCBSMono = dec("vCBSMono");
    r.gMono.vIBSMonoReten = dec("vIBSMonoReten");
    r.gMono.vCBSMonoReten = dec("vCBSMonoReten");
    r.gMono.vIBSMonoRet = dec("vIBSMonoRet");
    r.gMono.vCBSMonoRet = dec("vCBSMonoRet");
    r.gEstornoCred.vIBSEstCred = dec("vIBSEstCred");
    r.gEstornoCred.vCBSEstCred = dec("vCBSEstCred");
}
