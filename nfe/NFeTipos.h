/*
 * Maps each NF-e enumeration to and from the text codes of the XML layouts through one constexpr
 * table per enumeration. Every enumeration gets a TabelaEnum specialisation holding a fallback
 * member and an array of ItemEnum rows, and the concept EnumNFe admits only enumerations that have
 * both. StrToEnum scans the rows in order for the first code equal to the input, ignoring case.
 * EnumToStr and NomeEnum scan the rows for the first one with the given member, so row order
 * decides ties when a member or code appears twice. The tables are read-only, shared by all
 * callers, and need no setup call before use.
 */
#pragma once
#include <QString>
#include <QStringView>
#include <cstring>
#include <iterator>

// Enumerations of the NF-e document, each with the code the NF-e layouts use for its members.
// The code lists are data: one {member, code, name} row per member, in member order.
// A code of nullptr marks a member without a code (never matched, written as empty text);
// "" is the empty code, which an absent element reads as.

template <class E> struct ItemEnum {
    // The enumeration member this row describes; several rows may name the same member, as in
    // TpcnCRT, and then the lookups by member only ever see the first of them.
    E membro;
    // Code compared by StrToEnum and returned by EnumToStr; nullptr keeps the row out of parsing
    // and makes writing give empty text, while "" is matched by an empty input.
    const char *codigo;
    // Member spelling returned by NomeEnum; it takes no part in parsing or in writing codes.
    const char *nome;
};

// Specialised below for every enumeration: `padrao` (what an unmatched code gives) and `itens`.
template <class E> struct TabelaEnum;

// ipNenhum carries the empty code, so a payment indicator read as empty text maps to it with ok
// set to true rather than to the fallback ipVista.
enum TpcnIndicadorPagamento : int { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TpcnTipoNFe : int { tnEntrada, tnSaida };
enum TpcnDestinoOperacao : int { doInterna, doInterestadual, doExterior };
enum TpcnTipoImpressao : int { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica };
enum TpcnTipoEmissao : int { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
enum TpcnTipoAmbiente : int { taProducao, taHomologacao };
// 5 and 6: credit and debit notes that adjust IBS/CBS of an earlier operation (not sales).
enum TpcnFinalidadeNFe : int { fnNormal, fnComplementar, fnAjuste, fnDevolucao, fnCredito, fnDebito };
enum TpcnConsumidorFinal : int { cfNao, cfConsumidorFinal };
enum TpcnPresencaComprador : int { pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcPresencialForaEstabelecimento, pcOutros };
enum TpcnProcessoEmissao : int { peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco };
enum TpcnECFModRef : int { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TpcnCRT : int { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TpcnindIEDest : int { inContribuinte, inIsento, inNaoContribuinte };
enum TpcnIndEscala : int { ieRelevante, ieNaoRelevante, ieNenhum };
enum TpcnIndicadorTotal : int { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TpcnTipoViaTransp : int { tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry };
enum TpcnTipoIntermedio : int { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TpcnTipoOperacao : int { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TpcnCondicaoVeiculo : int { cvAcabado, cvInacabado, cvSemiAcabado };
enum TpcnTipoArma : int { taUsoPermitido, taUsoRestrito };
enum TpcnOrigemMercadoria : int { oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil, oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos, oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar, oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70 };
// Besides the plain two-digit situations, the members from cstPart10 on stand for suffixed codes
// such as "10part", "41rep" and "60rep", and for "91" and "SN"; cst45 and cstVazio have no code at
// all.
enum TpcnCSTIcms : int { cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60 };
enum TpcnCSOSNIcms : int { csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500, csosn900 };
enum TpcnDeterminacaoBaseIcms : int { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
enum TpcnDeterminacaoBaseIcmsST : int { dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado, dbisPauta };
enum TpcnMotivoDesoneracaoICMS : int { mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016, mdiSolicitadoFisco };
// Members are not in numeric code order: ipi99 is member 3 while ipi01 is member 4, so neither a
// member's value nor its position gives its code; only the table does.
enum TpcnCstIpi : int { ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55 };
enum TpcnCstPis : int { pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53, pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99 };
enum TpcnCstCofins : int { cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53, cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99 };
enum TpcnISSQNcSitTrib : int { ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA };
enum TpcnindISS : int { iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial, iiExigSuspProcessoAdm };
enum TpcnindIncentivo : int { iiSim, iiNao };
// Neither member has a code in its table, so parsing this enumeration never succeeds and writing
// it always yields empty text.
enum TpcnindISSRet : int { iirSim, iirNao };
// RTISSNenhum is the last member but carries code "0" and is the table's fallback.
enum TpcnRegTribISSQN : int { RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI, RTISSMEEPP, RTISSNenhum };
enum TpcnModalidadeFrete : int { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente, mfProprioDestinatario, mfSemFrete };
enum TpcnFormaPagamento : int { fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao, fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario, fpSemPagamento, fpOutro };
enum TtpIntegra : int { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TpcnBandeiraCartao : int { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura, bcCabal, bcOutros };
enum TpcnIndicadorProcesso : int { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };

// Rows follow member order; the last row's empty code makes an empty indicator read as ipNenhum,
// and EnumToStr(ipNenhum) returns empty text.
template <> struct TabelaEnum<TpcnIndicadorPagamento> {
    static constexpr TpcnIndicadorPagamento padrao = ipVista;
    static constexpr ItemEnum<TpcnIndicadorPagamento> itens[] = {
        {ipVista, "0", "ipVista"},
        {ipPrazo, "1", "ipPrazo"},
        {ipOutras, "2", "ipOutras"},
        {ipNenhum, "", "ipNenhum"},
    };
};

template <> struct TabelaEnum<TpcnTipoNFe> {
    static constexpr TpcnTipoNFe padrao = tnEntrada;
    static constexpr ItemEnum<TpcnTipoNFe> itens[] = {
        {tnEntrada, "0", "tnEntrada"},
        {tnSaida, "1", "tnSaida"},
    };
};

// Codes start at "1" while member values start at 0, so doInterestadual (value 1) is written as
// "2"; a cast instead of the table would shift every code by one.
template <> struct TabelaEnum<TpcnDestinoOperacao> {
    static constexpr TpcnDestinoOperacao padrao = doInterna;
    static constexpr ItemEnum<TpcnDestinoOperacao> itens[] = {
        {doInterna, "1", "doInterna"},
        {doInterestadual, "2", "doInterestadual"},
        {doExterior, "3", "doExterior"},
    };
};

template <> struct TabelaEnum<TpcnTipoImpressao> {
    static constexpr TpcnTipoImpressao padrao = tiSemGeracao;
    static constexpr ItemEnum<TpcnTipoImpressao> itens[] = {
        {tiSemGeracao, "0", "tiSemGeracao"},
        {tiRetrato, "1", "tiRetrato"},
        {tiPaisagem, "2", "tiPaisagem"},
        {tiSimplificado, "3", "tiSimplificado"},
        {tiNFCe, "4", "tiNFCe"},
        {tiMsgEletronica, "5", "tiMsgEletronica"},
    };
};

// An unknown code such as "0" returns the fallback teNormal with ok false; a caller that must tell
// this from a real "1" has to use the StrToEnum overload that reports ok.
template <> struct TabelaEnum<TpcnTipoEmissao> {
    static constexpr TpcnTipoEmissao padrao = teNormal;
    static constexpr ItemEnum<TpcnTipoEmissao> itens[] = {
        {teNormal, "1", "teNormal"},
        {teContingencia, "2", "teContingencia"},
        {teSCAN, "3", "teSCAN"},
        {teDPEC, "4", "teDPEC"},
        {teFSDA, "5", "teFSDA"},
        {teSVCAN, "6", "teSVCAN"},
        {teSVCRS, "7", "teSVCRS"},
        {teSVCSP, "8", "teSVCSP"},
        {teOffLine, "9", "teOffLine"},
    };
};

template <> struct TabelaEnum<TpcnTipoAmbiente> {
    static constexpr TpcnTipoAmbiente padrao = taProducao;
    static constexpr ItemEnum<TpcnTipoAmbiente> itens[] = {
        {taProducao, "1", "taProducao"},
        {taHomologacao, "2", "taHomologacao"},
    };
};

template <> struct TabelaEnum<TpcnFinalidadeNFe> {
    static constexpr TpcnFinalidadeNFe padrao = fnNormal;
    static constexpr ItemEnum<TpcnFinalidadeNFe> itens[] = {
        {fnNormal, "1", "fnNormal"},
        {fnComplementar, "2", "fnComplementar"},
        {fnAjuste, "3", "fnAjuste"},
        {fnDevolucao, "4", "fnDevolucao"},
        {fnCredito, "5", "fnCredito"},
        {fnDebito, "6", "fnDebito"},
    };
};

template <> struct TabelaEnum<TpcnConsumidorFinal> {
    static constexpr TpcnConsumidorFinal padrao = cfNao;
    static constexpr ItemEnum<TpcnConsumidorFinal> itens[] = {
        {cfNao, "0", "cfNao"},
        {cfConsumidorFinal, "1", "cfConsumidorFinal"},
    };
};

template <> struct TabelaEnum<TpcnPresencaComprador> {
    static constexpr TpcnPresencaComprador padrao = pcNao;
    static constexpr ItemEnum<TpcnPresencaComprador> itens[] = {
        {pcNao, "0", "pcNao"},
        {pcPresencial, "1", "pcPresencial"},
        {pcInternet, "2", "pcInternet"},
        {pcTeleatendimento, "3", "pcTeleatendimento"},
        {pcEntregaDomicilio, "4", "pcEntregaDomicilio"},
        {pcPresencialForaEstabelecimento, "5", "pcPresencialForaEstabelecimento"},
        {pcOutros, "9", "pcOutros"},
    };
};

template <> struct TabelaEnum<TpcnProcessoEmissao> {
    static constexpr TpcnProcessoEmissao padrao = peAplicativoContribuinte;
    static constexpr ItemEnum<TpcnProcessoEmissao> itens[] = {
        {peAplicativoContribuinte, "0", "peAplicativoContribuinte"},
        {peAvulsaFisco, "1", "peAvulsaFisco"},
        {peAvulsaContribuinte, "2", "peAvulsaContribuinte"},
        {peContribuinteAplicativoFisco, "3", "peContribuinteAplicativoFisco"},
    };
};

// Codes mix digits and letters; because StrToEnum ignores case, "2b" reads as ECFModRef2B, while
// EnumToStr always writes the upper-case form stored in the row.
template <> struct TabelaEnum<TpcnECFModRef> {
    static constexpr TpcnECFModRef padrao = ECFModRefVazio;
    static constexpr ItemEnum<TpcnECFModRef> itens[] = {
        {ECFModRefVazio, "", "ECFModRefVazio"},
        {ECFModRef2B, "2B", "ECFModRef2B"},
        {ECFModRef2C, "2C", "ECFModRef2C"},
        {ECFModRef2D, "2D", "ECFModRef2D"},
    };
};

template <> struct TabelaEnum<TpcnCRT> {
    // The fallback here is the last member, not the first row's member; the .cpp checks this value
    // with a static_assert.
    static constexpr TpcnCRT padrao = crtRegimeNormal;
    // Two rows hold crtRegimeNormal: "3" and the empty code both parse to it, and
    // EnumToStr(crtRegimeNormal) returns "3" because the scan stops at the first matching row.
    static constexpr ItemEnum<TpcnCRT> itens[] = {
        {crtSimplesNacional, "1", "crtSimplesNacional"},
        {crtSimplesExcessoReceita, "2", "crtSimplesExcessoReceita"},
        {crtRegimeNormal, "3", "crtRegimeNormal"},
        {crtRegimeNormal, "", "crtRegimeNormal"}, // an absent CRT is the normal regime
    };
};

// The codes are 1, 2 and 9 for members 0, 1 and 2, so no member's value equals its code.
template <> struct TabelaEnum<TpcnindIEDest> {
    static constexpr TpcnindIEDest padrao = inContribuinte;
    static constexpr ItemEnum<TpcnindIEDest> itens[] = {
        {inContribuinte, "1", "inContribuinte"},
        {inIsento, "2", "inIsento"},
        {inNaoContribuinte, "9", "inNaoContribuinte"},
    };
};

// Letter codes; with case folded, "s" and "n" read as ieRelevante and ieNaoRelevante, and an empty
// scale indicator reads as ieNenhum with ok true.
template <> struct TabelaEnum<TpcnIndEscala> {
    static constexpr TpcnIndEscala padrao = ieRelevante;
    static constexpr ItemEnum<TpcnIndEscala> itens[] = {
        {ieRelevante, "S", "ieRelevante"},
        {ieNaoRelevante, "N", "ieNaoRelevante"},
        {ieNenhum, "", "ieNenhum"},
    };
};

template <> struct TabelaEnum<TpcnIndicadorTotal> {
    // The fallback is itNaoSomaTotalNFe, the second row, so a missing or unknown indicator is
    // treated as not summed; its code "0" also comes after "1" because rows follow member order.
    static constexpr TpcnIndicadorTotal padrao = itNaoSomaTotalNFe;
    static constexpr ItemEnum<TpcnIndicadorTotal> itens[] = {
        {itSomaTotalNFe, "1", "itSomaTotalNFe"},
        {itNaoSomaTotalNFe, "0", "itNaoSomaTotalNFe"},
    };
};

// From tvEntradaSaidaFicta on the codes have two characters; codes are matched whole, so "1" gives
// tvMaritima and "10" gives tvEntradaSaidaFicta.
template <> struct TabelaEnum<TpcnTipoViaTransp> {
    static constexpr TpcnTipoViaTransp padrao = tvMaritima;
    static constexpr ItemEnum<TpcnTipoViaTransp> itens[] = {
        {tvMaritima, "1", "tvMaritima"},
        {tvFluvial, "2", "tvFluvial"},
        {tvLacustre, "3", "tvLacustre"},
        {tvAerea, "4", "tvAerea"},
        {tvPostal, "5", "tvPostal"},
        {tvFerroviaria, "6", "tvFerroviaria"},
        {tvRodoviaria, "7", "tvRodoviaria"},
        {tvConduto, "8", "tvConduto"},
        {tvMeiosProprios, "9", "tvMeiosProprios"},
        {tvEntradaSaidaFicta, "10", "tvEntradaSaidaFicta"},
        {tvCourier, "11", "tvCourier"},
        {tvHandcarry, "12", "tvHandcarry"},
    };
};

template <> struct TabelaEnum<TpcnTipoIntermedio> {
    static constexpr TpcnTipoIntermedio padrao = tiContaPropria;
    static constexpr ItemEnum<TpcnTipoIntermedio> itens[] = {
        {tiContaPropria, "1", "tiContaPropria"},
        {tiContaOrdem, "2", "tiContaOrdem"},
        {tiEncomenda, "3", "tiEncomenda"},
    };
};

// toOutros is the last member but has code "0"; the rows stay in member order, not code order.
template <> struct TabelaEnum<TpcnTipoOperacao> {
    static constexpr TpcnTipoOperacao padrao = toVendaConcessionaria;
    static constexpr ItemEnum<TpcnTipoOperacao> itens[] = {
        {toVendaConcessionaria, "1", "toVendaConcessionaria"},
        {toFaturamentoDireto, "2", "toFaturamentoDireto"},
        {toVendaDireta, "3", "toVendaDireta"},
        {toOutros, "0", "toOutros"},
    };
};

template <> struct TabelaEnum<TpcnCondicaoVeiculo> {
    static constexpr TpcnCondicaoVeiculo padrao = cvAcabado;
    static constexpr ItemEnum<TpcnCondicaoVeiculo> itens[] = {
        {cvAcabado, "1", "cvAcabado"},
        {cvInacabado, "2", "cvInacabado"},
        {cvSemiAcabado, "3", "cvSemiAcabado"},
    };
};

template <> struct TabelaEnum<TpcnTipoArma> {
    static constexpr TpcnTipoArma padrao = taUsoPermitido;
    static constexpr ItemEnum<TpcnTipoArma> itens[] = {
        {taUsoPermitido, "0", "taUsoPermitido"},
        {taUsoRestrito, "1", "taUsoRestrito"},
    };
};

template <> struct TabelaEnum<TpcnOrigemMercadoria> {
    static constexpr TpcnOrigemMercadoria padrao = oeNacional;
    static constexpr ItemEnum<TpcnOrigemMercadoria> itens[] = {
        {oeNacional, "0", "oeNacional"},
        {oeEstrangeiraImportacaoDireta, "1", "oeEstrangeiraImportacaoDireta"},
        {oeEstrangeiraAdquiridaBrasil, "2", "oeEstrangeiraAdquiridaBrasil"},
        {oeNacionalConteudoImportacaoSuperior40, "3", "oeNacionalConteudoImportacaoSuperior40"},
        {oeNacionalProcessosBasicos, "4", "oeNacionalProcessosBasicos"},
        {oeNacionalConteudoImportacaoInferiorIgual40, "5", "oeNacionalConteudoImportacaoInferiorIgual40"},
        {oeEstrangeiraImportacaoDiretaSemSimilar, "6", "oeEstrangeiraImportacaoDiretaSemSimilar"},
        {oeEstrangeiraAdquiridaBrasilSemSimilar, "7", "oeEstrangeiraAdquiridaBrasilSemSimilar"},
        {oeNacionalConteudoImportacaoSuperior70, "8", "oeNacionalConteudoImportacaoSuperior70"},
    };
};

// cst45 and cstVazio have nullptr codes, so they can be set in code but never parsed, and
// EnumToStr writes both as empty text. The .cpp asserts that the first row is cst00 and that there
// are cstRep60 + 1 rows.
template <> struct TabelaEnum<TpcnCSTIcms> {
    static constexpr TpcnCSTIcms padrao = cst00;
    // Worked case: StrToEnum<TpcnCSTIcms>("10PART") returns cstPart10, because both texts have
    // length 6 and the comparison ignores case.
    static constexpr ItemEnum<TpcnCSTIcms> itens[] = {
        {cst00, "00", "cst00"},
        {cst10, "10", "cst10"},
        {cst20, "20", "cst20"},
        {cst30, "30", "cst30"},
        {cst40, "40", "cst40"},
        {cst41, "41", "cst41"},
        {cst45, nullptr, "cst45"},
        {cst50, "50", "cst50"},
        {cst51, "51", "cst51"},
        {cst60, "60", "cst60"},
        {cst70, "70", "cst70"},
        {cst80, "80", "cst80"},
        {cst81, "81", "cst81"},
        {cst90, "90", "cst90"},
        {cstPart10, "10part", "cstPart10"},
        {cstPart90, "90part", "cstPart90"},
        {cstRep41, "41rep", "cstRep41"},
        {cstVazio, nullptr, "cstVazio"},
        {cstICMSOutraUF, "91", "cstICMSOutraUF"},
        {cstICMSSN, "SN", "cstICMSSN"},
        {cstRep60, "60rep", "cstRep60"},
    };
};

// csosnVazio is both the empty-code row and the fallback, so an empty CSOSN gives csosnVazio with
// ok true, and an unknown one such as "999" gives it with ok false.
template <> struct TabelaEnum<TpcnCSOSNIcms> {
    static constexpr TpcnCSOSNIcms padrao = csosnVazio;
    static constexpr ItemEnum<TpcnCSOSNIcms> itens[] = {
        {csosnVazio, "", "csosnVazio"},
        {csosn101, "101", "csosn101"},
        {csosn102, "102", "csosn102"},
        {csosn103, "103", "csosn103"},
        {csosn201, "201", "csosn201"},
        {csosn202, "202", "csosn202"},
        {csosn203, "203", "csosn203"},
        {csosn300, "300", "csosn300"},
        {csosn400, "400", "csosn400"},
        {csosn500, "500", "csosn500"},
        {csosn900, "900", "csosn900"},
    };
};

template <> struct TabelaEnum<TpcnDeterminacaoBaseIcms> {
    static constexpr TpcnDeterminacaoBaseIcms padrao = dbiMargemValorAgregado;
    static constexpr ItemEnum<TpcnDeterminacaoBaseIcms> itens[] = {
        {dbiMargemValorAgregado, "0", "dbiMargemValorAgregado"},
        {dbiPauta, "1", "dbiPauta"},
        {dbiPrecoTabelado, "2", "dbiPrecoTabelado"},
        {dbiValorOperacao, "3", "dbiValorOperacao"},
    };
};

template <> struct TabelaEnum<TpcnDeterminacaoBaseIcmsST> {
    static constexpr TpcnDeterminacaoBaseIcmsST padrao = dbisPrecoTabelado;
    static constexpr ItemEnum<TpcnDeterminacaoBaseIcmsST> itens[] = {
        {dbisPrecoTabelado, "0", "dbisPrecoTabelado"},
        {dbisListaNegativa, "1", "dbisListaNegativa"},
        {dbisListaPositiva, "2", "dbisListaPositiva"},
        {dbisListaNeutra, "3", "dbisListaNeutra"},
        {dbisMargemValorAgregado, "4", "dbisMargemValorAgregado"},
        {dbisPauta, "5", "dbisPauta"},
    };
};

// Codes jump from "12" to "16" and then to "90", so mdiOlimpiadaRio2016, member 12, is written as
// "16".
template <> struct TabelaEnum<TpcnMotivoDesoneracaoICMS> {
    static constexpr TpcnMotivoDesoneracaoICMS padrao = mdiTaxi;
    static constexpr ItemEnum<TpcnMotivoDesoneracaoICMS> itens[] = {
        {mdiTaxi, "1", "mdiTaxi"},
        {mdiDeficienteFisico, "2", "mdiDeficienteFisico"},
        {mdiProdutorAgropecuario, "3", "mdiProdutorAgropecuario"},
        {mdiFrotistaLocadora, "4", "mdiFrotistaLocadora"},
        {mdiDiplomaticoConsular, "5", "mdiDiplomaticoConsular"},
        {mdiAmazoniaLivreComercio, "6", "mdiAmazoniaLivreComercio"},
        {mdiSuframa, "7", "mdiSuframa"},
        {mdiVendaOrgaosPublicos, "8", "mdiVendaOrgaosPublicos"},
        {mdiOutros, "9", "mdiOutros"},
        {mdiDeficienteCondutor, "10", "mdiDeficienteCondutor"},
        {mdiDeficienteNaoCondutor, "11", "mdiDeficienteNaoCondutor"},
        {mdiOrgaoFomento, "12", "mdiOrgaoFomento"},
        {mdiOlimpiadaRio2016, "16", "mdiOlimpiadaRio2016"},
        {mdiSolicitadoFisco, "90", "mdiSolicitadoFisco"},
    };
};

// Rows follow the member order ipi00, ipi49, ipi50, ipi99, ipi01 and so on, not numeric order; the
// lookups depend on order only for ties, but the header's rule keeps one row per member in member
// order.
template <> struct TabelaEnum<TpcnCstIpi> {
    static constexpr TpcnCstIpi padrao = ipi00;
    static constexpr ItemEnum<TpcnCstIpi> itens[] = {
        {ipi00, "00", "ipi00"},
        {ipi49, "49", "ipi49"},
        {ipi50, "50", "ipi50"},
        {ipi99, "99", "ipi99"},
        {ipi01, "01", "ipi01"},
        {ipi02, "02", "ipi02"},
        {ipi03, "03", "ipi03"},
        {ipi04, "04", "ipi04"},
        {ipi05, "05", "ipi05"},
        {ipi51, "51", "ipi51"},
        {ipi52, "52", "ipi52"},
        {ipi53, "53", "ipi53"},
        {ipi54, "54", "ipi54"},
        {ipi55, "55", "ipi55"},
    };
};

// Two-digit codes with leading zeros: "1" has length 1 against "01" of length 2, so it falls back
// to pis01 with ok false. The .cpp asserts that there are pis99 + 1 rows.
template <> struct TabelaEnum<TpcnCstPis> {
    static constexpr TpcnCstPis padrao = pis01;
    static constexpr ItemEnum<TpcnCstPis> itens[] = {
        {pis01, "01", "pis01"},
        {pis02, "02", "pis02"},
        {pis03, "03", "pis03"},
        {pis04, "04", "pis04"},
        {pis05, "05", "pis05"},
        {pis06, "06", "pis06"},
        {pis07, "07", "pis07"},
        {pis08, "08", "pis08"},
        {pis09, "09", "pis09"},
        {pis49, "49", "pis49"},
        {pis50, "50", "pis50"},
        {pis51, "51", "pis51"},
        {pis52, "52", "pis52"},
        {pis53, "53", "pis53"},
        {pis54, "54", "pis54"},
        {pis55, "55", "pis55"},
        {pis56, "56", "pis56"},
        {pis60, "60", "pis60"},
        {pis61, "61", "pis61"},
        {pis62, "62", "pis62"},
        {pis63, "63", "pis63"},
        {pis64, "64", "pis64"},
        {pis65, "65", "pis65"},
        {pis66, "66", "pis66"},
        {pis67, "67", "pis67"},
        {pis70, "70", "pis70"},
        {pis71, "71", "pis71"},
        {pis72, "72", "pis72"},
        {pis73, "73", "pis73"},
        {pis74, "74", "pis74"},
        {pis75, "75", "pis75"},
        {pis98, "98", "pis98"},
        {pis99, "99", "pis99"},
    };
};

// Same codes as the PIS table; the .cpp asserts that there are cof99 + 1 rows.
template <> struct TabelaEnum<TpcnCstCofins> {
    static constexpr TpcnCstCofins padrao = cof01;
    static constexpr ItemEnum<TpcnCstCofins> itens[] = {
        {cof01, "01", "cof01"},
        {cof02, "02", "cof02"},
        {cof03, "03", "cof03"},
        {cof04, "04", "cof04"},
        {cof05, "05", "cof05"},
        {cof06, "06", "cof06"},
        {cof07, "07", "cof07"},
        {cof08, "08", "cof08"},
        {cof09, "09", "cof09"},
        {cof49, "49", "cof49"},
        {cof50, "50", "cof50"},
        {cof51, "51", "cof51"},
        {cof52, "52", "cof52"},
        {cof53, "53", "cof53"},
        {cof54, "54", "cof54"},
        {cof55, "55", "cof55"},
        {cof56, "56", "cof56"},
        {cof60, "60", "cof60"},
        {cof61, "61", "cof61"},
        {cof62, "62", "cof62"},
        {cof63, "63", "cof63"},
        {cof64, "64", "cof64"},
        {cof65, "65", "cof65"},
        {cof66, "66", "cof66"},
        {cof67, "67", "cof67"},
        {cof70, "70", "cof70"},
        {cof71, "71", "cof71"},
        {cof72, "72", "cof72"},
        {cof73, "73", "cof73"},
        {cof74, "74", "cof74"},
        {cof75, "75", "cof75"},
        {cof98, "98", "cof98"},
        {cof99, "99", "cof99"},
    };
};

// An empty situation reads as ISSQNcSitTribVazio with ok true; the letter codes match in either
// case.
template <> struct TabelaEnum<TpcnISSQNcSitTrib> {
    static constexpr TpcnISSQNcSitTrib padrao = ISSQNcSitTribVazio;
    static constexpr ItemEnum<TpcnISSQNcSitTrib> itens[] = {
        {ISSQNcSitTribVazio, "", "ISSQNcSitTribVazio"},
        {ISSQNcSitTribNORMAL, "N", "ISSQNcSitTribNORMAL"},
        {ISSQNcSitTribRETIDA, "R", "ISSQNcSitTribRETIDA"},
        {ISSQNcSitTribSUBSTITUTA, "S", "ISSQNcSitTribSUBSTITUTA"},
        {ISSQNcSitTribISENTA, "I", "ISSQNcSitTribISENTA"},
    };
};

template <> struct TabelaEnum<TpcnindISS> {
    static constexpr TpcnindISS padrao = iiExigivel;
    static constexpr ItemEnum<TpcnindISS> itens[] = {
        {iiExigivel, "1", "iiExigivel"},
        {iiNaoIncidencia, "2", "iiNaoIncidencia"},
        {iiIsencao, "3", "iiIsencao"},
        {iiExportacao, "4", "iiExportacao"},
        {iiImunidade, "5", "iiImunidade"},
        {iiExigSuspDecisaoJudicial, "6", "iiExigSuspDecisaoJudicial"},
        {iiExigSuspProcessoAdm, "7", "iiExigSuspProcessoAdm"},
    };
};

template <> struct TabelaEnum<TpcnindIncentivo> {
    static constexpr TpcnindIncentivo padrao = iiSim;
    static constexpr ItemEnum<TpcnindIncentivo> itens[] = {
        {iiSim, "1", "iiSim"},
        {iiNao, "2", "iiNao"},
    };
};

// Both codes are nullptr: StrToEnum<TpcnindISSRet> always returns iirSim with ok false, and
// EnumToStr returns empty text for either member.
template <> struct TabelaEnum<TpcnindISSRet> {
    static constexpr TpcnindISSRet padrao = iirSim;
    static constexpr ItemEnum<TpcnindISSRet> itens[] = {
        {iirSim, nullptr, "iirSim"},
        {iirNao, nullptr, "iirNao"},
    };
};

template <> struct TabelaEnum<TpcnRegTribISSQN> {
    // The fallback RTISSNenhum is the last row, with code "0"; unknown text such as "7" also reads
    // as it, but with ok false.
    static constexpr TpcnRegTribISSQN padrao = RTISSNenhum;
    static constexpr ItemEnum<TpcnRegTribISSQN> itens[] = {
        {RTISSMicroempresaMunicipal, "1", "RTISSMicroempresaMunicipal"},
        {RTISSEstimativa, "2", "RTISSEstimativa"},
        {RTISSSociedadeProfissionais, "3", "RTISSSociedadeProfissionais"},
        {RTISSCooperativa, "4", "RTISSCooperativa"},
        {RTISSMEI, "5", "RTISSMEI"},
        {RTISSMEEPP, "6", "RTISSMEEPP"},
        {RTISSNenhum, "0", "RTISSNenhum"},
    };
};

template <> struct TabelaEnum<TpcnModalidadeFrete> {
    static constexpr TpcnModalidadeFrete padrao = mfContaEmitente;
    static constexpr ItemEnum<TpcnModalidadeFrete> itens[] = {
        {mfContaEmitente, "0", "mfContaEmitente"},
        {mfContaDestinatario, "1", "mfContaDestinatario"},
        {mfContaTerceiros, "2", "mfContaTerceiros"},
        {mfProprioRemetente, "3", "mfProprioRemetente"},
        {mfProprioDestinatario, "4", "mfProprioDestinatario"},
        {mfSemFrete, "9", "mfSemFrete"},
    };
};

// Codes skip from "05" to "10" and from "15" to "90", so fpValeAlimentacao, member 5, is written
// as "10".
template <> struct TabelaEnum<TpcnFormaPagamento> {
    static constexpr TpcnFormaPagamento padrao = fpDinheiro;
    static constexpr ItemEnum<TpcnFormaPagamento> itens[] = {
        {fpDinheiro, "01", "fpDinheiro"},
        {fpCheque, "02", "fpCheque"},
        {fpCartaoCredito, "03", "fpCartaoCredito"},
        {fpCartaoDebito, "04", "fpCartaoDebito"},
        {fpCreditoLoja, "05", "fpCreditoLoja"},
        {fpValeAlimentacao, "10", "fpValeAlimentacao"},
        {fpValeRefeicao, "11", "fpValeRefeicao"},
        {fpValePresente, "12", "fpValePresente"},
        {fpValeCombustivel, "13", "fpValeCombustivel"},
        {fpDuplicataMercantil, "14", "fpDuplicataMercantil"},
        {fpBoletoBancario, "15", "fpBoletoBancario"},
        {fpSemPagamento, "90", "fpSemPagamento"},
        {fpOutro, "99", "fpOutro"},
    };
};

// tiNaoInformado is both the empty-code row and the fallback, so an absent integration indicator
// reads as it.
template <> struct TabelaEnum<TtpIntegra> {
    static constexpr TtpIntegra padrao = tiNaoInformado;
    static constexpr ItemEnum<TtpIntegra> itens[] = {
        {tiNaoInformado, "", "tiNaoInformado"},
        {tiPagIntegrado, "1", "tiPagIntegrado"},
        {tiPagNaoIntegrado, "2", "tiPagNaoIntegrado"},
    };
};

// bcOutros, member 9, is written as "99"; an unknown brand code returns bcVisa with ok false.
template <> struct TabelaEnum<TpcnBandeiraCartao> {
    static constexpr TpcnBandeiraCartao padrao = bcVisa;
    static constexpr ItemEnum<TpcnBandeiraCartao> itens[] = {
        {bcVisa, "01", "bcVisa"},
        {bcMasterCard, "02", "bcMasterCard"},
        {bcAmericanExpress, "03", "bcAmericanExpress"},
        {bcSorocred, "04", "bcSorocred"},
        {bcDinersClub, "05", "bcDinersClub"},
        {bcElo, "06", "bcElo"},
        {bcHipercard, "07", "bcHipercard"},
        {bcAura, "08", "bcAura"},
        {bcCabal, "09", "bcCabal"},
        {bcOutros, "99", "bcOutros"},
    };
};

// ipOutros, member 4, is written as "9", so the member value cannot stand in for the code.
template <> struct TabelaEnum<TpcnIndicadorProcesso> {
    static constexpr TpcnIndicadorProcesso padrao = ipSEFAZ;
    static constexpr ItemEnum<TpcnIndicadorProcesso> itens[] = {
        {ipSEFAZ, "0", "ipSEFAZ"},
        {ipJusticaFederal, "1", "ipJusticaFederal"},
        {ipJusticaEstadual, "2", "ipJusticaEstadual"},
        {ipSecexRFB, "3", "ipSecexRFB"},
        {ipOutros, "9", "ipOutros"},
    };
};

// Enumerations that have a code table.
template <class E>
concept EnumNFe = requires { TabelaEnum<E>::itens; TabelaEnum<E>::padrao; };

// Code to member, ignoring letter case; `ok` is false when no code matched (the fallback is returned).
template <EnumNFe E> E StrToEnum(bool &ok, QStringView codigo)
{
    // Rows are tried in table order and the first hit wins, so where two rows share a code the
    // earlier row's member is returned.
    for (const auto &item : TabelaEnum<E>::itens) {
        // Case is folded one UTF-16 unit per Latin-1 character: texts of other lengths never match.
        if (item.codigo && codigo.size() == qsizetype(std::strlen(item.codigo))
            && codigo.compare(QLatin1StringView(item.codigo), Qt::CaseInsensitive) == 0) {
            // Set only on a real match; an empty input matching a row whose code is "" counts as
            // success.
            ok = true;
            return item.membro;
        }
    }
    // No row matched: ok is false and the caller gets the fallback, which may also be a member
    // that a valid code yields, as pis01 is for both "01" and "1".
    ok = false;
    return TabelaEnum<E>::padrao;
}

// Code to member, the fallback member when nothing matched.
template <EnumNFe E> E StrToEnum(QStringView codigo)
{
    // Left unset here because the other overload assigns it on every path; its value is then
    // dropped, so callers of this overload cannot tell the fallback from a real match.
    bool ok;
    return StrToEnum<E>(ok, codigo);
}

// Member to its NF-e code; empty text for a member without one.
template <EnumNFe E> QString EnumToStr(E membro)
{
    // The first row with the member wins: for crtRegimeNormal this is the "3" row, not the
    // empty-code row after it.
    for (const auto &item : TabelaEnum<E>::itens)
        if (item.membro == membro)
            return item.codigo ? QString::fromLatin1(item.codigo) : QString();
    // Reached only for a value outside the table, such as an int cast to the enumeration; it gives
    // the same empty text as a nullptr code.
    return QString();
}

// The member's own name ("cst60"), as shown in the JSON output; empty for a value outside the enumeration.
template <EnumNFe E> const char *NomeEnum(E membro)
{
    // Names come from the third field of each row, not from the compiler, so renaming a member
    // needs that field changed as well.
    for (const auto &item : TabelaEnum<E>::itens)
        if (item.membro == membro)
            return item.nome;
    // A string literal with static storage, so the returned pointer stays valid just like the row
    // names.
    return "";
}
