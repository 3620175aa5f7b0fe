// The items of TNFeR::LerXml: each det element is cut out of the item section and read on its own.
#include "nfe/NFeR.h"

#include "core/Erro.h"
#include "nfe/BuscaTexto.h"
#include "nfe/TextoAnsi.h"

namespace {

// Whether s has a CR LF pair: a vector scan for the (rare) CR, then a look at what follows it.
bool TemCRLF(QStringView s)
{
    // n is the last index that can start a pair, so d[i + 1] always stays inside s and a CR in the
    // last position is never tested. For "a\r\nb" (size 4, n = 3) the CR at 1 is found and d[2] is
    // LF, giving true; in "a\rb" the only CR is followed by b and the loop moves past it.
    const char16_t *d = s.utf16();
    const qsizetype n = s.size() - 1;
    // Each search resumes one past the CR just tested, so runs of CRs are checked one by one.
    for (qsizetype i = BuscaTexto::ProximoChar(d, 0, n, u'\r'); i < n; i = BuscaTexto::ProximoChar(d, i + 1, n, u'\r'))
        if (d[i + 1] == u'\n')
            return true;
    return false;
}

// Turns the 0-based match of BuscaTexto::Acha into a 1-based position and a miss into 0, the form
// BuscaTexto::Copia takes here; a match at index 2 gives 3.
qsizetype Pos(QStringView agulha, QStringView texto)
{
    const qsizetype p = BuscaTexto::Acha(texto, agulha);
    return p < 0 ? 0 : p + 1;
}

// The first det element of s: from its "<det nItem=" through the end of the first "</det>".
QStringView ProximoItem(QStringView s)
{
    // Both positions are 1-based, so the length is the position of "</det>" plus its 6 characters
    // minus ini. For the 22-character "<det nItem=\"1\">a</det>" ini is 1, "</det>" is at 17 and
    // the length is 17 + 6 - 1 = 22, the whole element.
    const qsizetype ini = Pos(u"<det nItem=", s);
    return BuscaTexto::Copia(s, ini, Pos(u"</det>", s) + 6 - ini);
}

} // namespace

void TNFeR::lerItens()
{
    // From here on the document is read in the system's 8-bit code page.
    const QString A = TextoAnsi::AjustaAnsi(Leitor.Arquivo());
    // Every later reader, starting with the totals, works on this converted text.
    Leitor.SetArquivo(A);

    // S: the item section, without CR LF pairs. When it has none it is read in place, inside A.
    QString semQuebras;
    qsizetype iniS = 0, tamS = 0;
    // The section runs from the first det opening to the first "<total"; if either is missing or
    // they are out of order, S stays empty and no item is read.
    const qsizetype ini = BuscaTexto::Acha(A, u"<det nItem=");
    const qsizetype fim = BuscaTexto::Acha(A, u"<total");
    if (ini >= 0 && fim > ini) {
        const QStringView secao = QStringView(A).mid(ini, fim - ini);
        // Only a section holding CR LF pairs is copied; otherwise the items are read straight from
        // A with no copy.
        if (TemCRLF(secao)) {
            semQuebras = secao.toString();
            // Only whole CR LF pairs go; a lone CR or LF stays.
            semQuebras.remove(QLatin1String("\r\n"));
            // Leitor then holds only the section, so S starts at offset 0 of its text.
            Leitor.SetArquivo(semQuebras);
            tamS = semQuebras.size();
        } else {
            iniS = ini;
            tamS = fim - ini;
        }
    }
    // Offsets for SetArquivoParte are measured from base, whichever text Leitor holds, so S is
    // taken from base rather than from A or semQuebras.
    const QStringView base = Leitor.TextoBase();
    const QStringView S = base.mid(iniS, tamS);

    // Each item is the first det of what is left of S: take it, then look past it for the next one.
    QStringView D = ProximoItem(S);
    // Det is cleared and rebuilt; k counts the items read so far.
    NFe.Det.Clear();
    int k = 0;
    // D starts at the first "<det nItem=" of what is left, so it holds one exactly when it starts with it.
    while (D.startsWith(u"<det nItem=")) {
        // Each item costs kilobytes in memory: a text of millions of empty det elements must not
        // exhaust it. The layout allows 990 items.
        if (k >= MaxItens)
            throw ELumexo(QStringLiteral("O documento tem mais de %1 itens (det); o leiaute da NF-e admite 990. "
                                         "Arquivo recusado.").arg(MaxItens));
        // Leitor's text is narrowed to this item: the offset of D from the start of base and its
        // length.
        Leitor.SetArquivoParte(D.data() - base.data(), D.size());

        // The nItem value lies between the first two quote characters after the attribute name,
        // using the quote chosen in LerXml. For <det nItem="3"> a1 is 11, a2 is 13 and N is 3.
        const qsizetype pn = 11; // just past "<det nItem="
        const qsizetype a1 = D.indexOf(m_aspas, pn);
        const qsizetype a2 = a1 < 0 ? -1 : D.indexOf(m_aspas, a1 + 1);
        // With the other kind of quote, a missing closing quote or a non-numeric value, the text
        // passed is empty or invalid and inteiroEstrito raises ELumexo.
        const int N = inteiroEstrito(a1 < 0 || a2 < 0 ? QString() : D.mid(a1 + 1, a2 - a1 - 1).toString());

        // resto is the offset in S just past the current element; the next item is looked for in
        // what follows, before this one is read, so D can be reused for it.
        const qsizetype resto = D.data() - S.data() + D.size();
        D = ProximoItem(S.mid(resto));

        // The item's det group is selected by its exact opening text, rebuilt with the same quote
        // character and N, as in det nItem="3".
        Leitor.Extrai(1, QStringLiteral("det nItem=%1%2%1").arg(m_aspas).arg(N), u"det");
        TDetCollectionItem &det = NFe.Det.Add();
        // nItem in the model is the item's position, not its attribute: elements numbered 5 and 7
        // become items 1 and 2.
        det.Prod.nItem = k + 1;
        lerItem(det);
        ++k;
    }
    // Restores the whole 8-bit document in place of the section or item Leitor was narrowed to, so
    // the totals and later groups can be found.
    Leitor.SetArquivo(A);
}

void TNFeR::lerItem(TDetCollectionItem &item)
{
    // infAdProd is a direct child of det, read before any sub-group narrows the current group.
    item.infAdProd = txt(u"infAdProd");
    // prod and imposto are level-2 groups of det; each reader works inside the group just
    // selected.
    if (Leitor.Extrai(2, u"prod"))
        lerProduto(item.Prod);
    if (Leitor.Extrai(2, u"imposto"))
        lerImposto(item.Imposto);
    // The returned IPI value sits in an IPI group at level 3 inside impostoDevol.
    if (Leitor.Extrai(2, u"impostoDevol")) {
        item.pDevol = dec(u"pDevol");
        if (Leitor.Extrai(3, u"IPI"))
            item.vIPIDevol = dec(u"vIPIDevol");
    }
    // The tax reform's item total and the document a credit or debit note adjusts.
    Leitor.Extrai(1, u"det");
    // det was selected again just above, so vItem is read from the item itself rather than from
    // the last sub-group.
    item.vItem = dec(u"vItem");
    if (Leitor.Extrai(2, u"DFeReferenciado")) {
        item.DFeReferenciado.chaveAcesso = esp(u"chaveAcesso");
        item.DFeReferenciado.nItem = inteiro(u"nItem");
    }
}

void TNFeR::lerProduto(TProd &p)
{
    p.cProd = txt(u"cProd");
    p.cEAN = txt(u"cEAN");
    p.xProd = txt(u"xProd");
    p.NCM = txt(u"NCM");
    p.CEST = txt(u"CEST");
    // indEscala, CNPJFab and cBenef exist only from layout 4.00.
    if (v4()) {
        p.indEscala = codigo<TpcnIndEscala>(u"indEscala");
        p.CNPJFab = txt(u"CNPJFab");
        p.cBenef = txt(u"cBenef");
    }
    p.EXTIPI = txt(u"EXTIPI");
    p.CFOP = esp(u"CFOP");
    p.uCom = txt(u"uCom");
    p.qCom = dec(u"qCom");
    // The unit prices are doubles, so decimals beyond the four that Currency keeps are not cut.
    p.vUnCom = real(u"vUnCom");
    p.vProd = dec(u"vProd");
    p.cEANTrib = txt(u"cEANTrib");
    p.uTrib = txt(u"uTrib");
    p.qTrib = dec(u"qTrib");
    p.vUnTrib = real(u"vUnTrib");
    p.vFrete = dec(u"vFrete");
    p.vSeg = dec(u"vSeg");
    p.vDesc = dec(u"vDesc");
    p.vOutro = dec(u"vOutro");
    // indTot goes through a number to normalize its text: "1" and "1.0" both read as 1.0 and print
    // as "1" with 'g' and 15 digits before the code-table lookup.
    p.IndTot = StrToEnum<TpcnIndicadorTotal>(QString::number(real(u"indTot"), 'g', 15));
    p.xPed = txt(u"xPed");
    p.nItemPed = txt(u"nItemPed");
    p.nRECOPI = txt(u"nRECOPI");
    p.nFCI = txt(u"nFCI");

    p.NVE.Clear();
    // The repeated product groups (NVE, DI, detExport, rastro, med, arma) are level-3 groups of
    // prod; each collection is cleared and refilled.
    for (int k = 1; Leitor.Extrai(3, u"NVE", {}, k); ++k)
        p.NVE.Add().NVE = txt(u"NVE");

    p.DI.Clear();
    for (int k = 1; Leitor.Extrai(3, u"DI", {}, k); ++k) {
        TDICollectionItem &di = p.DI.Add();
        di.nDi = txt(u"nDI");
        di.dDi = data(u"dDI");
        di.xLocDesemb = txt(u"xLocDesemb");
        di.UFDesemb = txt(u"UFDesemb");
        di.dDesemb = data(u"dDesemb");
        // The code comes from the integer, so "01" is looked up as "1".
        di.tpViaTransp = codigoInt<TpcnTipoViaTransp>(u"tpViaTransp");
        di.vAFRMM = dec(u"vAFRMM");
        di.tpIntermedio = codigoInt<TpcnTipoIntermedio>(u"tpIntermedio");
        di.CNPJ = Leitor.rCampoCNPJCPF();
        di.UFTerceiro = txt(u"UFTerceiro");
        di.cExportador = txt(u"cExportador");
        di.adi.Clear();
        // Additions are level 4, inside the DI currently selected.
        for (int j = 1; Leitor.Extrai(4, u"adi", {}, j); ++j) {
            TAdiCollectionItem &adi = di.adi.Add();
            adi.nAdicao = inteiro(u"nAdicao");
            adi.nSeqAdi = inteiro(u"nSeqAdic");
            adi.cFabricante = txt(u"cFabricante");
            adi.vDescDI = dec(u"vDescDI");
            adi.nDraw = txt(u"nDraw");
        }
    }

    p.detExport.Clear();
    for (int k = 1; Leitor.Extrai(3, u"detExport", {}, k); ++k) {
        TdetExportCollectionItem &e = p.detExport.Add();
        e.nDraw = txt(u"nDraw");
        // exportInd is a level-4 group of the current detExport; without it only nDraw is set.
        if (Leitor.Extrai(4, u"exportInd")) {
            e.nRE = txt(u"nRE");
            e.chNFe = txt(u"chNFe");
            e.qExport = dec(u"qExport");
        }
    }

    p.rastro.Clear();
    for (int k = 1; Leitor.Extrai(3, u"rastro", {}, k); ++k) {
        TrastroCollectionItem &r = p.rastro.Add();
        r.nLote = txt(u"nLote");
        r.qLote = dec(u"qLote");
        r.dFab = data(u"dFab");
        r.dVal = data(u"dVal");
        r.cAgreg = txt(u"cAgreg");
    }

    // veicProd and comb are single groups; their fields keep old values when the group is absent.
    if (Leitor.Extrai(3, u"veicProd")) {
        TveicProd &v = p.veicProd;
        v.tpOP = codigo<TpcnTipoOperacao>(u"tpOp");
        v.chassi = txt(u"chassi");
        v.cCor = txt(u"cCor");
        v.xCor = txt(u"xCor");
        v.pot = txt(u"pot");
        v.Cilin = txt(u"cilin");
        v.pesoL = txt(u"pesoL");
        v.pesoB = txt(u"pesoB");
        v.nSerie = txt(u"nSerie");
        v.tpComb = txt(u"tpComb");
        v.nMotor = txt(u"nMotor");
        v.CMT = txt(u"CMT");
        v.dist = txt(u"dist");
        v.anoMod = inteiro(u"anoMod");
        v.anoFab = inteiro(u"anoFab");
        v.tpPint = txt(u"tpPint");
        v.tpVeic = inteiro(u"tpVeic");
        v.espVeic = inteiro(u"espVeic");
        v.VIN = txt(u"VIN");
        v.condVeic = codigo<TpcnCondicaoVeiculo>(u"condVeic");
        v.cMod = txt(u"cMod");
        v.cCorDENATRAN = txt(u"cCorDENATRAN");
        v.lota = inteiro(u"lota");
        v.tpRest = inteiro(u"tpRest");
    }

    p.med.Clear();
    for (int k = 1; Leitor.Extrai(3, u"med", {}, k); ++k) {
        TmedCollectionItem &m = p.med.Add();
        m.cProdANVISA = txt(u"cProdANVISA");
        m.nLote = txt(u"nLote");
        m.qLote = dec(u"qLote");
        m.dFab = data(u"dFab");
        m.dVal = data(u"dVal");
        m.vPMC = dec(u"vPMC");
    }

    p.arma.Clear();
    for (int k = 1; Leitor.Extrai(3, u"arma", {}, k); ++k) {
        TarmaCollectionItem &a = p.arma.Add();
        a.tpArma = codigo<TpcnTipoArma>(u"tpArma");
        a.nSerie = txt(u"nSerie");
        a.nCano = txt(u"nCano");
        a.descr = txt(u"descr");
    }

    if (Leitor.Extrai(3, u"comb")) {
        TComb &c = p.comb;
        c.cProdANP = inteiro(u"cProdANP");
        c.pMixGN = dec(u"qMixGN");
        c.descANP = txt(u"descANP");
        c.pGLP = dec(u"pGLP");
        c.pGNn = dec(u"pGNn");
        c.pGNi = dec(u"pGNi");
        c.vPart = dec(u"vPart");
        c.CODIF = esp(u"CODIF");
        c.qTemp = dec(u"qTemp");
        // UFCons of comb fills both fields; an ICMSCons group, if present, sets the second again
        // from its own tag.
        c.UFcons = txt(u"UFCons");
        c.ICMSCons.UFcons = txt(u"UFCons");
        if (Leitor.Extrai(4, u"CIDE")) {
            c.CIDE.qBCProd = dec(u"qBCProd");
            c.CIDE.vAliqProd = dec(u"vAliqProd");
            c.CIDE.vCIDE = dec(u"vCIDE");
        }
        if (Leitor.Extrai(4, u"encerrante")) {
            c.encerrante.nBico = inteiro(u"nBico");
            c.encerrante.nBomba = inteiro(u"nBomba");
            c.encerrante.nTanque = inteiro(u"nTanque");
            c.encerrante.vEncIni = dec(u"vEncIni");
            c.encerrante.vEncFin = dec(u"vEncFin");
        }
        if (Leitor.Extrai(4, u"ICMSComb")) {
            c.ICMS.vBCICMS = dec(u"vBCICMS");
            c.ICMS.vICMS = dec(u"vICMS");
            c.ICMS.vBCICMSST = dec(u"vBCICMSST");
            c.ICMS.vICMSST = dec(u"vICMSST");
        }
        if (Leitor.Extrai(4, u"ICMSInter")) {
            c.ICMSInter.vBCICMSSTDest = dec(u"vBCICMSSTDest");
            c.ICMSInter.vICMSSTDest = dec(u"vICMSSTDest");
        }
        if (Leitor.Extrai(4, u"ICMSCons")) {
            c.ICMSCons.vBCICMSSTCons = dec(u"vBCICMSSTCons");
            c.ICMSCons.vICMSSTCons = dec(u"vICMSSTCons");
            c.ICMSCons.UFcons = txt(u"UFCons");
        }
    }
}

void TNFeR::lerImposto(TImposto &imp)
{
    // vTotTrib belongs to imposto itself and is read before ICMS narrows the group.
    imp.vTotTrib = dec(u"vTotTrib");

    if (Leitor.Extrai(3, u"ICMS")) {
        // The whole ICMS group, whatever its sub-group (ICMS00 ... ICMSSN900) is called.
        TICMS &i = imp.ICMS;
        i.orig = codigo<TpcnOrigemMercadoria>(u"orig");
        i.CST = codigo<TpcnCSTIcms>(u"CST");
        // CSOSN goes through the integer, so "0102" would be looked up as "102".
        i.CSOSN = codigoInt<TpcnCSOSNIcms>(u"CSOSN");
        i.modBC = codigo<TpcnDeterminacaoBaseIcms>(u"modBC");
        i.pRedBC = dec(u"pRedBC");
        i.vBC = dec(u"vBC");
        i.pICMS = dec(u"pICMS");
        i.vICMSOp = dec(u"vICMSOp");
        i.pDif = dec(u"pDif");
        i.vICMSDif = dec(u"vICMSDif");
        i.vICMS = dec(u"vICMS");
        i.vBCFCP = dec(u"vBCFCP");
        i.pFCP = dec(u"pFCP");
        i.vFCP = dec(u"vFCP");
        i.modBCST = codigo<TpcnDeterminacaoBaseIcmsST>(u"modBCST");
        i.pMVAST = dec(u"pMVAST");
        i.pRedBCST = dec(u"pRedBCST");
        i.vBCST = dec(u"vBCST");
        i.pICMSST = dec(u"pICMSST");
        i.vICMSST = dec(u"vICMSST");
        i.vBCFCPST = dec(u"vBCFCPST");
        i.pFCPST = dec(u"pFCPST");
        i.vFCPST = dec(u"vFCPST");
        i.UFST = txt(u"UFST");
        i.pBCOp = dec(u"pBCOp");
        i.vBCSTRet = dec(u"vBCSTRet");
        i.vICMSSTRet = dec(u"vICMSSTRet");
        i.vICMSDeson = dec(u"vICMSDeson");
        i.vBCFCPSTRet = dec(u"vBCFCPSTRet");
        i.pFCPSTRet = dec(u"pFCPSTRet");
        i.vFCPSTRet = dec(u"vFCPSTRet");
        i.pST = dec(u"pST");
        i.motDesICMS = codigo<TpcnMotivoDesoneracaoICMS>(u"motDesICMS");
        i.pCredSN = dec(u"pCredSN");
        i.vCredICMSSN = dec(u"vCredICMSSN");
        i.vBCSTDest = dec(u"vBCSTDest");
        i.vICMSSTDest = dec(u"vICMSSTDest");
        i.pRedBCEfet = dec(u"pRedBCEfet");
        i.vBCEfet = dec(u"vBCEfet");
        i.pICMSEfet = dec(u"pICMSEfet");
        i.vICMSEfet = dec(u"vICMSEfet");
        // Partition and ST-repasse sub-groups share their CST codes with plain ones.
        if (Leitor.Extrai(4, u"ICMSPart")) {
            if (i.CST == cst10)
                i.CST = cstPart10;
            else if (i.CST == cst90)
                i.CST = cstPart90;
        } else if (Leitor.Extrai(4, u"ICMSST")) {
            if (i.CST == cst41)
                i.CST = cstRep41;
            else if (i.CST == cst60)
                i.CST = cstRep60;
        }
    }

    if (Leitor.Extrai(3, u"ICMSUFDest")) {
        TICMSUFDest &u = imp.ICMSUFDest;
        u.vBCUFDest = dec(u"vBCUFDest");
        u.vBCFCPUFDest = dec(u"vBCFCPUFDest");
        u.pFCPUFDest = dec(u"pFCPUFDest");
        u.pICMSUFDest = dec(u"pICMSUFDest");
        u.pICMSInter = dec(u"pICMSInter");
        u.pICMSInterPart = dec(u"pICMSInterPart");
        u.vFCPUFDest = dec(u"vFCPUFDest");
        u.vICMSUFDest = dec(u"vICMSUFDest");
        u.vICMSUFRemet = dec(u"vICMSUFRemet");
    }

    if (Leitor.Extrai(3, u"IPI")) {
        TIPI &ipi = imp.IPI;
        ipi.clEnq = txt(u"clEnq");
        ipi.CNPJProd = txt(u"CNPJProd");
        ipi.cSelo = txt(u"cSelo");
        ipi.qSelo = inteiro(u"qSelo");
        ipi.cEnq = txt(u"cEnq");
        // Until a taxed or untaxed group says otherwise, the code follows the invoice's direction.
        if (NFe.Ide.tpNF == tnEntrada)
            ipi.CST = ipi53;
        else if (NFe.Ide.tpNF == tnSaida)
            ipi.CST = ipi03;
        // IPITrib and IPINT are looked up at level 3 like IPI itself, and the CST either carries
        // replaces the default chosen above.
        if (Leitor.Extrai(3, u"IPITrib")) {
            ipi.CST = codigo<TpcnCstIpi>(u"CST");
            ipi.vBC = dec(u"vBC");
            ipi.qUnid = dec(u"qUnid");
            ipi.vUnid = dec(u"vUnid");
            ipi.pIPI = dec(u"pIPI");
            ipi.vIPI = dec(u"vIPI");
        }
        if (Leitor.Extrai(3, u"IPINT"))
            ipi.CST = codigo<TpcnCstIpi>(u"CST");
    }

    if (Leitor.Extrai(3, u"II")) {
        // The vBC tag of II fills the model's vBc member.
        imp.II.vBc = dec(u"vBC");
        imp.II.vDespAdu = dec(u"vDespAdu");
        imp.II.vII = dec(u"vII");
        imp.II.vIOF = dec(u"vIOF");
    }

    if (Leitor.Extrai(3, u"PIS")) {
        imp.PIS.CST = codigo<TpcnCstPis>(u"CST");
        imp.PIS.vBC = dec(u"vBC");
        imp.PIS.pPIS = dec(u"pPIS");
        imp.PIS.vPIS = dec(u"vPIS");
        imp.PIS.qBCProd = dec(u"qBCProd");
        imp.PIS.vAliqProd = dec(u"vAliqProd");
    }
    // The ST groups of PIS and COFINS are siblings of the plain ones at level 3, read only when
    // present.
    if (Leitor.Extrai(3, u"PISST")) {
        imp.PISST.vBc = dec(u"vBC");
        imp.PISST.pPis = dec(u"pPIS");
        imp.PISST.qBCProd = dec(u"qBCProd");
        imp.PISST.vAliqProd = dec(u"vAliqProd");
        imp.PISST.vPIS = dec(u"vPIS");
    }

    if (Leitor.Extrai(3, u"COFINS")) {
        imp.COFINS.CST = codigo<TpcnCstCofins>(u"CST");
        imp.COFINS.vBC = dec(u"vBC");
        imp.COFINS.pCOFINS = dec(u"pCOFINS");
        imp.COFINS.qBCProd = dec(u"qBCProd");
        imp.COFINS.vAliqProd = dec(u"vAliqProd");
        imp.COFINS.vCOFINS = dec(u"vCOFINS");
    }
    if (Leitor.Extrai(3, u"COFINSST")) {
        imp.COFINSST.vBC = dec(u"vBC");
        imp.COFINSST.pCOFINS = dec(u"pCOFINS");
        imp.COFINSST.qBCProd = dec(u"qBCProd");
        imp.COFINSST.vAliqProd = dec(u"vAliqProd");
        imp.COFINSST.vCOFINS = dec(u"vCOFINS");
    }

    if (Leitor.Extrai(3, u"ISSQN")) {
        TISSQN &s = imp.ISSQN;
        s.vBC = dec(u"vBC");
        s.vAliq = dec(u"vAliq");
        s.vISSQN = dec(u"vISSQN");
        s.cMunFG = inteiro(u"cMunFG");
        s.cListServ = txt(u"cListServ");
        s.cSitTrib = codigo<TpcnISSQNcSitTrib>(u"cSitTrib");
        s.vDeducao = dec(u"vDeducao");
        s.vOutro = dec(u"vOutro");
        s.vDescIncond = dec(u"vDescIncond");
        s.vDescCond = dec(u"vDescCond");
        s.vISSRet = dec(u"vISSRet");
        s.indISS = codigo<TpcnindISS>(u"indISS");
        s.cServico = txt(u"cServico");
        s.cMun = inteiro(u"cMun");
        s.cPais = inteiro(u"cPais");
        s.nProcesso = txt(u"nProcesso");
        s.indIncentivo = codigo<TpcnindIncentivo>(u"indIncentivo");
    }

    // IS and IBSCBS are level-3 groups read by their own methods, which select sub-groups from
    // level 4 on.
    if (Leitor.Extrai(3, u"IS"))
        lerIS(imp.IS);
    if (Leitor.Extrai(3, u"IBSCBS"))
        lerIBSCBS(imp.IBSCBS);
}

void TNFeR::lerIS(TIS &g)
{
    // The classification codes are read as esp text, like the other reform codes.
    g.CSTIS = esp(u"CSTIS");
    g.cClassTribIS = esp(u"cClassTribIS");
    g.vBCIS = dec(u"vBCIS");
    g.pIS = dec(u"pIS");
    g.pISEspec = dec(u"pISEspec");
    g.uTrib = txt(u"uTrib");
    g.qTrib = dec(u"qTrib");
    g.vIS = dec(u"vIS");
}

// The rate, deferral, returned tax, reduction and value of one of gIBSUF, gIBSMun and gCBS (the group
// just extracted at level 5; its sub-groups go to level 6).
template <class G> void TNFeR::lerAliquotaReforma(G &g, QStringView aliquota, QStringView valor, Currency &p, Currency &v)
{
    // The rate and value tags are named by the caller, such as pIBSUF and vIBSUF, and written into
    // the fields passed by reference.
    p = dec(aliquota);
    v = dec(valor);
    // The three optional sub-groups are level 6; an absent one leaves its fields unchanged.
    if (Leitor.Extrai(6, u"gDif")) {
        g.gDif.pDif = dec(u"pDif");
        g.gDif.vDif = dec(u"vDif");
    }
    if (Leitor.Extrai(6, u"gDevTrib"))
        g.gDevTrib.vDevTrib = dec(u"vDevTrib");
    if (Leitor.Extrai(6, u"gRed")) {
        g.gRed.pRedAliq = dec(u"pRedAliq");
        g.gRed.pAliqEfet = dec(u"pAliqEfet");
    }
}

void TNFeR::lerCredPres(QStringView grupo, TgCredPres &c)
{
    // Serves gIBSCredPres and gCBSCredPres at level 5, both under gIBSCBS and under gCredPresOper;
    // an absent group leaves c unchanged.
    if (!Leitor.Extrai(5, grupo))
        return;
    c.cCredPres = esp(u"cCredPres");
    c.pCredPres = dec(u"pCredPres");
    c.vCredPres = dec(u"vCredPres");
    c.vCredPresCondSus = dec(u"vCredPresCondSus");
}

void TNFeR::lerIBSCBS(TIBSCBS &g)
{
    // CST, cClassTrib and indDoacao are read as esp text.
    g.CST = esp(u"CST");
    g.cClassTrib = esp(u"cClassTrib");
    g.indDoacao = esp(u"indDoacao");

    if (Leitor.Extrai(4, u"gIBSCBS")) {
        TgIBSCBS &b = g.gIBSCBS;
        // The group's own values come before and between its sub-groups; each tag name is unique in it.
        b.vBC = dec(u"vBC");
        b.vIBS = dec(u"vIBS");
        // The three rate groups share one reader; only the tag names and the target fields differ.
        if (Leitor.Extrai(5, u"gIBSUF"))
            lerAliquotaReforma(b.gIBSUF, u"pIBSUF", u"vIBSUF", b.gIBSUF.pIBSUF, b.gIBSUF.vIBSUF);
        if (Leitor.Extrai(5, u"gIBSMun"))
            lerAliquotaReforma(b.gIBSMun, u"pIBSMun", u"vIBSMun", b.gIBSMun.pIBSMun, b.gIBSMun.vIBSMun);
        if (Leitor.Extrai(5, u"gCBS"))
            lerAliquotaReforma(b.gCBS, u"pCBS", u"vCBS", b.gCBS.pCBS, b.gCBS.vCBS);
        // Besides rates and values for each of the three taxes, gTribRegular carries its own CST
        // and classification.
        if (Leitor.Extrai(5, u"gTribRegular")) {
            TgTribRegular &r = b.gTribRegular;
            r.CSTReg = esp(u"CSTReg");
            r.cClassTribReg = esp(u"cClassTribReg");
            r.pAliqEfetRegIBSUF = dec(u"pAliqEfetRegIBSUF");
            r.vTribRegIBSUF = dec(u"vTribRegIBSUF");
            r.pAliqEfetRegIBSMun = dec(u"pAliqEfetRegIBSMun");
            r.vTribRegIBSMun = dec(u"vTribRegIBSMun");
            r.pAliqEfetRegCBS = dec(u"pAliqEfetRegCBS");
            r.vTribRegCBS = dec(u"vTribRegCBS");
        }
        // Presumed credits for IBS and CBS use the same reader at the same level.
        lerCredPres(u"gIBSCredPres", b.gIBSCredPres);
        lerCredPres(u"gCBSCredPres", b.gCBSCredPres);
        if (Leitor.Extrai(5, u"gTribCompraGov")) {
            TgTribCompraGov &c = b.gTribCompraGov;
            c.pAliqIBSUF = dec(u"pAliqIBSUF");
            c.vTribIBSUF = dec(u"vTribIBSUF");
            c.pAliqIBSMun = dec(u"pAliqIBSMun");
            c.vTribIBSMun = dec(u"vTribIBSMun");
            c.pAliqCBS = dec(u"pAliqCBS");
            c.vTribCBS = dec(u"vTribCBS");
        }
    }

    if (Leitor.Extrai(4, u"gIBSCBSMono")) {
        TgIBSCBSMono &m = g.gIBSCBSMono;
        // Every tag of the single-phase group has a name of its own, whatever sub-group holds it.
        m.qBCMono = dec(u"qBCMono");
        m.adRemIBS = dec(u"adRemIBS");
        m.adRemCBS = dec(u"adRemCBS");
        m.vIBSMono = dec(u"vIBSMono");
        m.vCBSMono = dec(u"vCBSMono");
        m.qBCMonoReten = dec(u"qBCMonoReten");
        m.adRemIBSReten = dec(u"adRemIBSReten");
        m.vIBSMonoReten = dec(u"vIBSMonoReten");
        m.adRemCBSReten = dec(u"adRemCBSReten");
        m.vCBSMonoReten = dec(u"vCBSMonoReten");
        m.qBCMonoRet = dec(u"qBCMonoRet");
        m.adRemIBSRet = dec(u"adRemIBSRet");
        m.vIBSMonoRet = dec(u"vIBSMonoRet");
        m.adRemCBSRet = dec(u"adRemCBSRet");
        m.vCBSMonoRet = dec(u"vCBSMonoRet");
        m.pDifIBS = dec(u"pDifIBS");
        m.vIBSMonoDif = dec(u"vIBSMonoDif");
        m.pDifCBS = dec(u"pDifCBS");
        m.vCBSMonoDif = dec(u"vCBSMonoDif");
        m.vTotIBSMonoItem = dec(u"vTotIBSMonoItem");
        m.vTotCBSMonoItem = dec(u"vTotCBSMonoItem");
    }

    // gTransfCred and gAjusteCompet both carry vIBS and vCBS; each pair is read only after its own
    // group is selected.
    if (Leitor.Extrai(4, u"gTransfCred")) {
        g.gTransfCred.vIBS = dec(u"vIBS");
        g.gTransfCred.vCBS = dec(u"vCBS");
    }
    if (Leitor.Extrai(4, u"gAjusteCompet")) {
        g.gAjusteCompet.competApur = esp(u"competApur");
        g.gAjusteCompet.vIBS = dec(u"vIBS");
        g.gAjusteCompet.vCBS = dec(u"vCBS");
    }
    if (Leitor.Extrai(4, u"gEstornoCred")) {
        g.gEstornoCred.vIBSEstCred = dec(u"vIBSEstCred");
        g.gEstornoCred.vCBSEstCred = dec(u"vCBSEstCred");
    }
    if (Leitor.Extrai(4, u"gCredPresOper")) {
        TgCredPresOper &c = g.gCredPresOper;
        c.vBCCredPres = dec(u"vBCCredPres");
        c.cCredPres = esp(u"cCredPres");
        // Inside gCredPresOper the credit groups are still looked up at level 5.
        lerCredPres(u"gIBSCredPres", c.gIBSCredPres);
        lerCredPres(u"gCBSCredPres", c.gCBSCredPres);
    }
    if (Leitor.Extrai(4, u"gCredPresIBSZFM")) {
        g.gCredPresIBSZFM.competApur = esp(u"competApur");
        g.gCredPresIBSZFM.tpCredPresIBSZFM = esp(u"tpCredPresIBSZFM");
        g.gCredPresIBSZFM.vCredPresIBSZFM = dec(u"vCredPresIBSZFM");
    }
}
