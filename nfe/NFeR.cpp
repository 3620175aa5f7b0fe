/*
 * Fills the caller's TNFe from NF-e XML text held in Leitor, one reader method per group, called
 * by LerXml in document order. Each reader selects a group with Leitor.Extrai at its nesting level
 * and then pulls tags from that current group through the txt, esp, inteiro, real, dec and date
 * helpers, so a parent group is selected again before its next sub-group is looked up.
 * lerAtributos must run first because v3() and v4() depend on the version it stores, and lerItens
 * leaves an 8-bit form of the text in Leitor for every later reader. Collections are cleared
 * before being refilled; most missing groups leave their fields as they were.
 */
#include "nfe/NFeR.h"

#include "core/Erro.h"

#include <cmath>

// Only a reference is kept, so the TNFe must outlive the reader; Leitor still needs the document
// text before LerXml.
TNFeR::TNFeR(TNFe &nfe) : NFe(nfe) {}

Currency TNFeR::dec(QStringView tag)
{
    const double v = real(tag);
    // Beyond this the value does not fit the fixed point with four decimals.
    if (std::fabs(v) >= 9.0e14)
        throw ELumexo(QStringLiteral("Tag <%1> com valor fora da faixa: %2").arg(tag.toString(), Leitor.Conteudo(tag)));
    return Currency::fromDouble(v);
}

// Surrounding blanks are trimmed first, so " 12 " gives 12, while "12a", "1.0" and an empty text
// all raise ELumexo instead of yielding zero.
int TNFeR::inteiroEstrito(const QString &texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ELumexo(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return v;
}

bool TNFeR::LerXml()
{
    // The whole document is the current group while the infNFe attributes are read.
    Leitor.SetGrupo(Leitor.Arquivo());
    // The quote character is chosen once, by looking for versao=" anywhere in the text; without it
    // single quotes are assumed. lerItens uses it to cut the nItem value out of each det element
    // and to rebuild the det selector.
    m_aspas = Leitor.Arquivo().contains(QLatin1String("versao=\"")) ? u'"' : u'\'';
    // Must come first: v3() and v4() in every later reader compare against the version stored
    // here.
    lerAtributos();
    lerIde();
    lerEmitente();
    lerAvulsa();
    lerDestinatario();
    lerLocal(u"retirada", NFe.Retirada.CNPJCPF, NFe.Retirada.xLgr, NFe.Retirada.nro, NFe.Retirada.xCpl,
             NFe.Retirada.xBairro, NFe.Retirada.cMun, NFe.Retirada.xMun, NFe.Retirada.UF);
    lerLocal(u"entrega", NFe.Entrega.CNPJCPF, NFe.Entrega.xLgr, NFe.Entrega.nro, NFe.Entrega.xCpl,
             NFe.Entrega.xBairro, NFe.Entrega.cMun, NFe.Entrega.xMun, NFe.Entrega.UF);
    lerAutXML();
    lerItens(); // leaves the 8-bit form of the document in Leitor for the rest
    lerTotais();
    lerTransporte();
    lerCobranca();
    lerPagamentos();
    lerInfAdic();
    lerExportaCompraCana();
    lerAssinatura();
    // The QR code may arrive wrapped in CDATA: the first "<![CDATA[" (9 characters) and the first
    // "]]>" (3 characters) are cut out, so "<![CDATA[abc]]>" becomes "abc" and unwrapped text
    // passes unchanged.
    if (Leitor.Extrai(1, u"infNFeSupl")) {
        QString qr = txt(u"qrCode");
        const qsizetype ini = qr.indexOf(QLatin1String("<![CDATA["));
        if (ini >= 0)
            qr.remove(ini, 9);
        const qsizetype fim = qr.indexOf(QLatin1String("]]>"));
        if (fim >= 0)
            qr.remove(fim, 3);
        NFe.infNFeSupl.qrCode = qr;
        NFe.infNFeSupl.urlChave = txt(u"urlChave");
    }
    // The protocol of an nfeProc is read last; a bare NFe has no protNFe and leaves procNFe
    // untouched.
    lerProtocolo();
    // Every failure is an ELumexo thrown by a reader, so reaching this line always means true.
    return true;
}

void TNFeR::lerAtributos()
{
    // An Id without any ASCII digit, including an empty one, is treated as a missing attribute.
    NFe.infNFe.ID = Leitor.rAtributo(u"Id=", u"infNFe");
    bool temDigito = false;
    for (QChar c : NFe.infNFe.ID)
        temDigito = temDigito || (c >= u'0' && c <= u'9');
    if (!temDigito)
        throw ELumexo(QStringLiteral("Não encontrei o atributo: Id"));
    // The version text must convert as a decimal; "3.10", for example, stores 3.1, which makes
    // v3() true and v4() false.
    double versao = 0;
    if (!TLeitor::ConverteDecimal(Leitor.rAtributo(u"versao=", u"infNFe"), versao))
        throw ELumexo(QStringLiteral("Não encontrei o atributo: versao"));
    NFe.infNFe.SetVersao(versao);
}

void TNFeR::lerIde()
{
    // Without an ide group every identification field keeps its previous value.
    if (!Leitor.Extrai(1, u"ide"))
        return;
    TIde &ide = NFe.Ide;
    ide.cUF = inteiro(u"cUF");
    ide.cNF = inteiro(u"cNF");
    if (ide.cNF == 0)
        ide.cNF = -2;
    ide.natOp = txt(u"natOp");
    ide.indPag = codigo<TpcnIndicadorPagamento>(u"indPag");
    ide.modelo = inteiro(u"mod");
    ide.serie = inteiro(u"serie");
    ide.nNF = inteiro(u"nNF");
    // From 3.00 on the emission and exit moments are single date-time tags; older layouts split
    // date and time, so hSaiEnt is read only there.
    if (v3()) {
        ide.dEmi = dataHora(u"dhEmi");
        ide.dSaiEnt = dataHora(u"dhSaiEnt");
    } else {
        ide.dEmi = data(u"dEmi");
        ide.dSaiEnt = data(u"dSaiEnt");
        ide.hSaiEnt = hora(u"hSaiEnt");
    }
    ide.tpNF = codigo<TpcnTipoNFe>(u"tpNF");
    // idDest, indFinal and indPres exist only from layout 3.00.
    if (v3())
        ide.idDest = codigo<TpcnDestinoOperacao>(u"idDest");
    ide.cMunFG = inteiro(u"cMunFG");
    ide.tpImp = codigo<TpcnTipoImpressao>(u"tpImp");
    ide.tpEmis = codigo<TpcnTipoEmissao>(u"tpEmis");
    ide.cDV = inteiro(u"cDV");
    ide.tpAmb = codigo<TpcnTipoAmbiente>(u"tpAmb");
    ide.finNFe = codigo<TpcnFinalidadeNFe>(u"finNFe");
    if (v3()) {
        ide.indFinal = codigo<TpcnConsumidorFinal>(u"indFinal");
        ide.indPres = codigo<TpcnPresencaComprador>(u"indPres");
    }
    ide.procEmi = codigo<TpcnProcessoEmissao>(u"procEmi");
    ide.verProc = txt(u"verProc");
    ide.dhCont = dataHora(u"dhCont");
    ide.xJust = txt(u"xJust");

    // Referenced documents: every element is looked up in the whole NFref group.
    Leitor.Extrai(1, u"ide");
    // Cleared so that reading into a reused TNFe does not append to old references.
    ide.NFref.Clear();
    // k counts NFref elements from 1; the loop ends at the first k with no match.
    for (int k = 1; Leitor.Extrai(2, u"NFref", {}, k); ++k) {
        TNFrefCollectionItem &ref = ide.NFref.Add();
        ref.refNFe = esp(u"refNFe");
        // A nested reference kind is recognized by its text being non-empty; its tags (cUF, mod,
        // nNF and the rest) are then taken from the whole NFref element.
        if (!esp(u"refNF").isEmpty()) {
            ref.RefNF.cUF = inteiro(u"cUF");
            ref.RefNF.AAMM = esp(u"AAMM");
            ref.RefNF.CNPJ = esp(u"CNPJ");
            ref.RefNF.modelo = inteiro(u"mod");
            ref.RefNF.serie = inteiro(u"serie");
            ref.RefNF.nNF = inteiro(u"nNF");
        }
        if (!esp(u"refNFP").isEmpty()) {
            ref.RefNFP.cUF = inteiro(u"cUF");
            ref.RefNFP.AAMM = esp(u"AAMM");
            ref.RefNFP.CNPJCPF = Leitor.rCampoCNPJCPF();
            ref.RefNFP.IE = esp(u"IE");
            // This mod is kept as the text of the integer, so "04" is stored as "4".
            ref.RefNFP.modelo = QString::number(inteiro(u"mod"));
            ref.RefNFP.serie = inteiro(u"serie");
            ref.RefNFP.nNF = inteiro(u"nNF");
        }
        ref.refCTe = esp(u"refCTe");
        // The ECF fields are read for every reference, whatever kind it is.
        ref.RefECF.modelo = codigo<TpcnECFModRef>(u"mod");
        ref.RefECF.nECF = txt(u"nECF");
        ref.RefECF.nCOO = txt(u"nCOO");
    }

    // The tax reform's header fields (absent before 2026).
    Leitor.Extrai(1, u"ide");
    // ide is selected again just above because the loop left the last NFref element as the current
    // group.
    ide.cMunFGIBS = inteiro(u"cMunFGIBS");
    ide.tpNFDebito = txt(u"tpNFDebito");
    ide.tpNFCredito = txt(u"tpNFCredito");
    // gCompraGov is a level-2 group inside ide; without it the purchase fields keep their values.
    if (Leitor.Extrai(2, u"gCompraGov")) {
        ide.gCompraGov.tpEnteGov = inteiro(u"tpEnteGov");
        ide.gCompraGov.pRedutor = dec(u"pRedutor");
        ide.gCompraGov.tpOperGov = inteiro(u"tpOperGov");
    }
}

// Shared by enderEmit and enderDest, whose types only need these members. A country code read as 0
// becomes 1058 and an empty country name becomes "BRASIL", so an address without country tags gets
// those defaults.
template <class Endereco> void TNFeR::lerEndereco(Endereco &e)
{
    e.xLgr = txt(u"xLgr");
    e.nro = txt(u"nro");
    e.xCpl = txt(u"xCpl");
    e.xBairro = txt(u"xBairro");
    e.cMun = inteiro(u"cMun");
    e.xMun = txt(u"xMun");
    e.UF = txt(u"UF");
    e.CEP = inteiro(u"CEP");
    e.cPais = inteiro(u"cPais");
    if (e.cPais == 0)
        e.cPais = 1058;
    e.xPais = txt(u"xPais");
    if (e.xPais.isEmpty())
        e.xPais = QStringLiteral("BRASIL");
    e.fone = txt(u"fone");
}

void TNFeR::lerEmitente()
{
    if (!Leitor.Extrai(1, u"emit"))
        return;
    TEmit &emitente = NFe.Emit;
    emitente.CNPJCPF = Leitor.rCampoCNPJCPF();
    emitente.xNome = txt(u"xNome");
    emitente.xFant = txt(u"xFant");
    emitente.IE = txt(u"IE");
    emitente.IEST = txt(u"IEST");
    emitente.IM = txt(u"IM");
    emitente.CNAE = txt(u"CNAE");
    emitente.CRT = codigo<TpcnCRT>(u"CRT");
    // emit is selected again before its nested address, as each reader here selects the parent
    // before a level-2 group.
    Leitor.Extrai(1, u"emit");
    if (Leitor.Extrai(2, u"enderEmit"))
        lerEndereco(emitente.EnderEmit);
}

void TNFeR::lerAvulsa()
{
    if (!Leitor.Extrai(1, u"avulsa"))
        return;
    TAvulsa &a = NFe.Avulsa;
    a.CNPJ = txt(u"CNPJ");
    a.xOrgao = txt(u"xOrgao");
    a.matr = txt(u"matr");
    a.xAgente = txt(u"xAgente");
    a.fone = txt(u"fone");
    a.UF = txt(u"UF");
    a.nDAR = txt(u"nDAR");
    a.dEmi = data(u"dEmi");
    a.vDAR = dec(u"vDAR");
    a.repEmi = txt(u"repEmi");
    a.dPag = data(u"dPag");
}

void TNFeR::lerDestinatario()
{
    TDest &dest = NFe.Dest;
    // dest is the only group whose absence sets a field: the recipient is marked
    // inNaoContribuinte.
    if (!Leitor.Extrai(1, u"dest")) {
        dest.indIEDest = inNaoContribuinte;
        return;
    }
    dest.CNPJCPF = Leitor.rCampoCNPJCPF();
    // idEstrangeiro, indIEDest and IM are read only from layout 3.00.
    if (v3())
        dest.idEstrangeiro = txt(u"idEstrangeiro");
    dest.xNome = txt(u"xNome");
    if (v3())
        dest.indIEDest = codigo<TpcnindIEDest>(u"indIEDest");
    dest.IE = txt(u"IE");
    dest.ISUF = txt(u"ISUF");
    if (v3())
        dest.IM = txt(u"IM");
    dest.Email = txt(u"email");
    Leitor.Extrai(1, u"dest");
    if (Leitor.Extrai(2, u"enderDest"))
        lerEndereco(dest.EnderDest);
}

// One reader for retirada and entrega: their fields are passed by reference, so the two group
// types need no common base. Only these fields are read; CEP and country are left as they were.
void TNFeR::lerLocal(QStringView grupo, QString &CNPJCPF, QString &xLgr, QString &nro, QString &xCpl,
                     QString &xBairro, int &cMun, QString &xMun, QString &UF)
{
    if (!Leitor.Extrai(1, grupo))
        return;
    CNPJCPF = Leitor.rCampoCNPJCPF();
    xLgr = txt(u"xLgr");
    nro = txt(u"nro");
    xCpl = txt(u"xCpl");
    xBairro = txt(u"xBairro");
    cMun = inteiro(u"cMun");
    xMun = txt(u"xMun");
    UF = txt(u"UF");
}

void TNFeR::lerAutXML()
{
    // Each authorized reader is a repeated level-1 element carrying only a CNPJ or CPF.
    NFe.autXML.Clear();
    for (int k = 1; Leitor.Extrai(1, u"autXML", {}, k); ++k)
        NFe.autXML.Add().CNPJCPF = Leitor.rCampoCNPJCPF();
}

void TNFeR::lerTotais()
{
    if (!Leitor.Extrai(1, u"total"))
        return;
    if (Leitor.Extrai(2, u"ICMSTot")) {
        TICMSTot &t = NFe.Total.ICMSTot;
        t.vBC = dec(u"vBC");
        t.vICMS = dec(u"vICMS");
        t.vICMSDeson = dec(u"vICMSDeson");
        t.vFCPUFDest = dec(u"vFCPUFDest");
        t.vICMSUFDest = dec(u"vICMSUFDest");
        t.vICMSUFRemet = dec(u"vICMSUFRemet");
        t.vFCP = dec(u"vFCP");
        t.vBCST = dec(u"vBCST");
        t.vST = dec(u"vST");
        t.vFCPST = dec(u"vFCPST");
        t.vFCPSTRet = dec(u"vFCPSTRet");
        t.vProd = dec(u"vProd");
        t.vFrete = dec(u"vFrete");
        t.vSeg = dec(u"vSeg");
        t.vDesc = dec(u"vDesc");
        t.vII = dec(u"vII");
        t.vIPI = dec(u"vIPI");
        t.vIPIDevol = dec(u"vIPIDevol");
        t.vPIS = dec(u"vPIS");
        t.vCOFINS = dec(u"vCOFINS");
        t.vOutro = dec(u"vOutro");
        t.vNF = dec(u"vNF");
        t.vTotTrib = dec(u"vTotTrib");
    }
    // total is selected again so the next level-2 group is looked up in total rather than inside
    // ICMSTot.
    Leitor.Extrai(1, u"total");
    if (Leitor.Extrai(2, u"ISSQNtot")) {
        TISSQNtot &t = NFe.Total.ISSQNtot;
        t.vServ = dec(u"vServ");
        t.vBC = dec(u"vBC");
        t.vISS = dec(u"vISS");
        t.vPIS = dec(u"vPIS");
        t.vCOFINS = dec(u"vCOFINS");
        // The service-total fields from dCompet on exist only from layout 3.00.
        if (v3()) {
            t.dCompet = data(u"dCompet");
            t.vDeducao = dec(u"vDeducao");
            t.vOutro = dec(u"vOutro");
            t.vDescIncond = dec(u"vDescIncond");
            t.vDescCond = dec(u"vDescCond");
            t.vISSRet = dec(u"vISSRet");
            t.cRegTrib = codigo<TpcnRegTribISSQN>(u"cRegTrib");
        }
    }
    Leitor.Extrai(1, u"total");
    if (Leitor.Extrai(2, u"retTrib")) {
        TretTrib &t = NFe.Total.retTrib;
        t.vRetPIS = dec(u"vRetPIS");
        t.vRetCOFINS = dec(u"vRetCOFINS");
        t.vRetCSLL = dec(u"vRetCSLL");
        t.vBCIRRF = dec(u"vBCIRRF");
        t.vIRRF = dec(u"vIRRF");
        t.vBCRetPrev = dec(u"vBCRetPrev");
        t.vRetPrev = dec(u"vRetPrev");
    }
    // The reform totals are read after the older groups and select total again themselves.
    lerTotaisReforma();
}

void TNFeR::lerTotaisReforma()
{
    TTotal &tot = NFe.Total;
    Leitor.Extrai(1, u"total");
    // vNFTot is taken straight from total, outside any sub-group.
    tot.vNFTot = dec(u"vNFTot");
    if (Leitor.Extrai(2, u"ISTot"))
        tot.ISTot.vIS = dec(u"vIS");
    Leitor.Extrai(1, u"total");
    if (!Leitor.Extrai(2, u"IBSCBSTot"))
        return;
    TIBSCBSTot &t = tot.IBSCBSTot;
    t.vBCIBSCBS = dec(u"vBCIBSCBS");
    // vDif and vDevTrib appear in both gIBSUF and gIBSMun, so each is read only after its own
    // sub-group is selected, with gIBS selected again in between.
    if (Leitor.Extrai(3, u"gIBS")) {
        // vIBS and the presumed credits are the group's own, outside gIBSUF and gIBSMun.
        t.gIBS.vIBS = dec(u"vIBS");
        t.gIBS.vCredPres = dec(u"vCredPres");
        t.gIBS.vCredPresCondSus = dec(u"vCredPresCondSus");
        if (Leitor.Extrai(4, u"gIBSUF")) {
            t.gIBS.gIBSUF.vDif = dec(u"vDif");
            t.gIBS.gIBSUF.vDevTrib = dec(u"vDevTrib");
            t.gIBS.gIBSUF.vIBSUF = dec(u"vIBSUF");
        }
        Leitor.Extrai(3, u"gIBS");
        if (Leitor.Extrai(4, u"gIBSMun")) {
            t.gIBS.gIBSMun.vDif = dec(u"vDif");
            t.gIBS.gIBSMun.vDevTrib = dec(u"vDevTrib");
            t.gIBS.gIBSMun.vIBSMun = dec(u"vIBSMun");
        }
    }
    // IBSCBSTot is selected again before each of its level-3 groups so that names repeated across
    // them, such as vCredPres, come from the right one.
    Leitor.Extrai(2, u"IBSCBSTot");
    if (Leitor.Extrai(3, u"gCBS")) {
        t.gCBS.vDif = dec(u"vDif");
        t.gCBS.vDevTrib = dec(u"vDevTrib");
        t.gCBS.vCBS = dec(u"vCBS");
        t.gCBS.vCredPres = dec(u"vCredPres");
        t.gCBS.vCredPresCondSus = dec(u"vCredPresCondSus");
    }
    Leitor.Extrai(2, u"IBSCBSTot");
    if (Leitor.Extrai(3, u"gMono")) {
        t.gMono.vIBSMono = dec(u"vIBSMono");
        t.gMono.vCBSMono = dec(u"vCBSMono");
        t.gMono.vIBSMonoReten = dec(u"vIBSMonoReten");
        t.gMono.vCBSMonoReten = dec(u"vCBSMonoReten");
        t.gMono.vIBSMonoRet = dec(u"vIBSMonoRet");
        t.gMono.vCBSMonoRet = dec(u"vCBSMonoRet");
    }
    Leitor.Extrai(2, u"IBSCBSTot");
    if (Leitor.Extrai(3, u"gEstornoCred")) {
        t.gEstornoCred.vIBSEstCred = dec(u"vIBSEstCred");
        t.gEstornoCred.vCBSEstCred = dec(u"vCBSEstCred");
    }
}

void TNFeR::lerTransporte()
{
    if (!Leitor.Extrai(1, u"transp"))
        return;
    TTransp &tr = NFe.Transp;
    // modFrete, vagao and balsa belong to transp itself.
    tr.modFrete = codigo<TpcnModalidadeFrete>(u"modFrete");
    tr.vagao = txt(u"vagao");
    tr.balsa = txt(u"balsa");
    if (Leitor.Extrai(2, u"transporta")) {
        tr.Transporta.CNPJCPF = Leitor.rCampoCNPJCPF();
        tr.Transporta.xNome = txt(u"xNome");
        tr.Transporta.IE = txt(u"IE");
        tr.Transporta.xEnder = txt(u"xEnder");
        tr.Transporta.xMun = txt(u"xMun");
        tr.Transporta.UF = txt(u"UF");
    }
    if (Leitor.Extrai(2, u"retTransp")) {
        tr.retTransp.vServ = dec(u"vServ");
        tr.retTransp.vBCRet = dec(u"vBCRet");
        tr.retTransp.pICMSRet = dec(u"pICMSRet");
        tr.retTransp.vICMSRet = dec(u"vICMSRet");
        tr.retTransp.CFOP = esp(u"CFOP");
        // The municipality must be an integer: an empty or non-numeric value raises ELumexo.
        tr.retTransp.cMunFG = inteiroEstrito(txt(u"cMunFG"));
    }
    if (Leitor.Extrai(2, u"veicTransp")) {
        tr.veicTransp.placa = txt(u"placa");
        tr.veicTransp.UF = txt(u"UF");
        tr.veicTransp.RNTC = txt(u"RNTC");
    }
    // Both collections are cleared and refilled; each vol carries its own lacres at level 3, read
    // while that vol is the current level-2 group.
    tr.Reboque.Clear();
    for (int k = 1; Leitor.Extrai(2, u"reboque", {}, k); ++k) {
        TreboqueCollectionItem &r = tr.Reboque.Add();
        r.placa = txt(u"placa");
        r.UF = txt(u"UF");
        r.RNTC = txt(u"RNTC");
    }
    tr.Vol.Clear();
    for (int k = 1; Leitor.Extrai(2, u"vol", {}, k); ++k) {
        TVolCollectionItem &vol = tr.Vol.Add();
        vol.qVol = inteiro(u"qVol");
        vol.esp = txt(u"esp");
        vol.marca = txt(u"marca");
        vol.nVol = txt(u"nVol");
        vol.pesoL = dec(u"pesoL");
        vol.pesoB = dec(u"pesoB");
        vol.Lacres.Clear();
        for (int j = 1; Leitor.Extrai(3, u"lacres", {}, j); ++j)
            vol.Lacres.Add().nLacre = txt(u"nLacre");
    }
}

void TNFeR::lerCobranca()
{
    if (!Leitor.Extrai(1, u"cobr"))
        return;
    TCobr &cobr = NFe.Cobr;
    // fat and each dup are looked up at level 1, the same level as cobr.
    if (Leitor.Extrai(1, u"fat")) {
        cobr.Fat.nFat = txt(u"nFat");
        cobr.Fat.vOrig = dec(u"vOrig");
        cobr.Fat.vDesc = dec(u"vDesc");
        cobr.Fat.vLiq = dec(u"vLiq");
    }
    cobr.Dup.Clear();
    for (int k = 1; Leitor.Extrai(1, u"dup", {}, k); ++k) {
        TDupCollectionItem &dup = cobr.Dup.Add();
        dup.nDup = txt(u"nDup");
        dup.dVenc = data(u"dVenc");
        dup.vDup = dec(u"vDup");
    }
}

void TNFeR::lerPagamentos()
{
    // Layouts before 3.00 have no payment group, so pag keeps whatever it held.
    if (!v3())
        return;
    NFe.pag.Clear();
    // In 3.x each payment is a repeated pag element; from 4.00 one pag holds vTroco and repeated
    // detPag elements, which become the items.
    QStringView repetido = u"pag";
    if (v4()) {
        if (Leitor.Extrai(1, u"pag"))
            NFe.pag.vTroco = dec(u"vTroco");
        repetido = u"detPag";
    }
    for (int k = 1; Leitor.Extrai(1, repetido, {}, k); ++k) {
        TpagCollectionItem &p = NFe.pag.Add();
        p.indPag = codigo<TpcnIndicadorPagamento>(u"indPag");
        p.tPag = codigo<TpcnFormaPagamento>(u"tPag");
        p.vPag = dec(u"vPag");
        // card is a level-2 group under the current payment element.
        if (Leitor.Extrai(2, u"card")) {
            p.tpIntegra = codigo<TtpIntegra>(u"tpIntegra");
            p.CNPJ = txt(u"CNPJ");
            p.tBand = codigo<TpcnBandeiraCartao>(u"tBand");
            p.cAut = txt(u"cAut");
        }
    }
}

void TNFeR::lerInfAdic()
{
    if (!Leitor.Extrai(1, u"infAdic"))
        return;
    TInfAdic &inf = NFe.InfAdic;
    inf.infAdFisco = txt(u"infAdFisco");
    inf.infCpl = txt(u"infCpl");
    inf.obsCont.Clear();
    for (int k = 1; Leitor.Extrai(2, u"obsCont", {}, k); ++k) {
        TobsContCollectionItem &o = inf.obsCont.Add();
        // xCampo is an attribute of the observation element, not a child tag.
        o.xCampo = Leitor.rAtributo(u"xCampo");
        o.xTexto = txt(u"xTexto");
    }
    inf.obsFisco.Clear();
    for (int k = 1; Leitor.Extrai(2, u"obsFisco", {}, k); ++k) {
        TobsFiscoCollectionItem &o = inf.obsFisco.Add();
        o.xCampo = Leitor.rAtributo(u"xCampo");
        o.xTexto = txt(u"xTexto");
    }
    inf.procRef.Clear();
    for (int k = 1; Leitor.Extrai(2, u"procRef", {}, k); ++k) {
        TprocRefCollectionItem &p = inf.procRef.Add();
        p.nProc = txt(u"nProc");
        p.indProc = codigo<TpcnIndicadorProcesso>(u"indProc");
    }
}

void TNFeR::lerExportaCompraCana()
{
    if (Leitor.Extrai(1, u"exporta")) {
        TExporta &e = NFe.exporta;
        e.UFembarq = txt(u"UFEmbarq");
        e.xLocEmbarq = txt(u"xLocEmbarq");
        e.UFSaidaPais = txt(u"UFSaidaPais");
        e.xLocExporta = txt(u"xLocExporta");
        e.xLocDespacho = txt(u"xLocDespacho");
    }
    if (Leitor.Extrai(1, u"compra")) {
        NFe.compra.xNEmp = txt(u"xNEmp");
        NFe.compra.xPed = txt(u"xPed");
        NFe.compra.xCont = txt(u"xCont");
    }
    if (Leitor.Extrai(1, u"cana")) {
        TCana &c = NFe.cana;
        c.safra = txt(u"safra");
        c.ref = txt(u"ref");
        // The cane quantities are plain doubles; the money fields below use Currency.
        c.qTotMes = real(u"qTotMes");
        c.qTotAnt = real(u"qTotAnt");
        c.qTotGer = real(u"qTotGer");
        c.vFor = dec(u"vFor");
        c.vTotDed = dec(u"vTotDed");
        c.vLiqFor = dec(u"vLiqFor");
        c.fordia.Clear();
        for (int k = 1; Leitor.Extrai(2, u"forDia", {}, k); ++k) {
            TForDiaCollectionItem &f = c.fordia.Add();
            // dia is an attribute of forDia and must be a strict integer; "" or "1a" raise
            // ELumexo.
            f.dia = inteiroEstrito(Leitor.rAtributo(u"dia"));
            f.qtde = dec(u"qtde");
        }
        c.deduc.Clear();
        for (int k = 1; Leitor.Extrai(2, u"deduc", {}, k); ++k) {
            TDeducCollectionItem &d = c.deduc.Add();
            d.xDed = txt(u"xDed");
            d.vDed = dec(u"vDed");
        }
    }
}

void TNFeR::lerAssinatura()
{
    // Back to the whole document, since the signature lies outside infNFe.
    Leitor.SetGrupo(Leitor.Arquivo());
    TSignature &s = NFe.signature;
    // The URI comes from the attribute of the Reference element.
    s.URI = Leitor.rAtributo(u"Reference URI=");
    s.DigestValue = txt(u"DigestValue");
    s.SignatureValue = txt(u"SignatureValue");
    s.X509Certificate = txt(u"X509Certificate");
}

void TNFeR::lerProtocolo()
{
    // Absent in a bare NFe; procNFe then keeps its values.
    if (!Leitor.Extrai(1, u"protNFe"))
        return;
    TProcNFe &p = NFe.procNFe;
    p.tpAmb = codigo<TpcnTipoAmbiente>(u"tpAmb");
    p.verAplic = txt(u"verAplic");
    p.chNFe = txt(u"chNFe");
    p.dhRecbto = dataHora(u"dhRecbto");
    p.nProt = txt(u"nProt");
    p.digVal = txt(u"digVal");
    p.cStat = inteiro(u"cStat");
    p.xMotivo = txt(u"xMotivo");
}
