// The blocks of the portrait DANFE, each drawn from its top edge and returning the y below it (mm).
#include "danfe/CodigoBarras.h"
#include "danfe/DanfeRetrato.h"
#include "danfe/FormatoBR.h"
#include "danfe/PincelMm.h"

#include <QPainter>

namespace {
// Sheet geometry in millimetres: left margin 5 and width 200, so x runs from 5 to 205. kBase is
// the lowest y the watermark uses when a sheet has no item area.
constexpr qreal X0 = 5, W = 200, kBase = 292;
constexpr qreal H = Medida::AlturaCampo;
// Half the item padding goes above each item's text and half below it.
constexpr qreal kFolgaItemMeia = Medida::FolgaItem / 2;

QString S(const char *t) { return QString::fromUtf8(t); }

// Trims each part and drops empty ones before joining, so a missing part leaves no stray
// separator; e.g. {"Rua A", " ", "10"} with ", " gives "Rua A, 10".
QString Juntos(const QStringList &partes, const QString &sep)
{
    QStringList r;
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty())
            r << p.trimmed();
    return r.join(sep);
}

// A row of fields whose widths are given; the last one takes what is left of the sheet's width.
struct Celula {
    const char *titulo;
    qreal largura;
    QString valor;
    Qt::Alignment al = Qt::AlignLeft;
};
// Each cell takes exactly its given width, laid left to right from X0 at height H; callers pass
// widths that add up to W, e.g. 67+66+67 = 200.
void Linha(PincelMm &p, qreal y, std::initializer_list<Celula> celulas)
{
    qreal x = X0;
    for (const Celula &c : celulas) {
        p.campo(QRectF(x, y, c.largura, H), S(c.titulo), c.valor, c.al);
        x += c.largura;
    }
}

// The label is the modality's code followed by a short name; an unlisted value leaves the cell
// empty.
QString Modalidade(TpcnModalidadeFrete m)
{
    switch (m) {
    case mfContaEmitente: return S("0-Emitente");
    case mfContaDestinatario: return S("1-Destinatário");
    case mfContaTerceiros: return S("2-Terceiros");
    case mfProprioRemetente: return S("3-Próprio Rem.");
    case mfProprioDestinatario: return S("4-Próprio Dest.");
    case mfSemFrete: return S("9-Sem Frete");
    }
    return {};
}
} // namespace

// Draws the receipt stub at the fixed top y = 5: an 8 mm box of acknowledgement text, a row for
// date and signature below it, a 40 mm NF-e box spanning both rows, then a dashed cut line.
qreal DanfeRetrato::desenhaCanhoto(PincelMm &p) const
{
    const qreal y = 5;
    const TNFe &n = m_nfe;
    const TenderDest &e = n.Dest.EnderDest;
    const QString recebemos =
        S("RECEBEMOS DE %1 OS PRODUTOS E/OU SERVIÇOS CONSTANTES DA NOTA FISCAL ELETRÔNICA INDICADA AO LADO. "
          "EMISSÃO: %2 VALOR TOTAL: R$ %3 DESTINATÁRIO: %4 - %5")
            .arg(n.Emit.xNome.trimmed(), FormatoBR::Data(n.Ide.dEmi), FormatoBR::Valor(n.Total.ICMSTot.vNF),
                 n.Dest.xNome.trimmed(),
                 Juntos({Juntos({e.xLgr, e.nro, e.xCpl}, S(", ")), e.xBairro, Juntos({e.xMun, e.UF}, S(" - "))}, S(" - ")));
    p.retangulo(QRectF(X0, y, 160, 8));
    const QFont f = Mm::Fonte(5.2);
    // The text is wrapped to 158.4 mm, the inner width left by the 0.8 mm margins on each side of
    // the 160 mm box.
    p.linhas(QRectF(X0 + 0.8, y + 0.5, 158.4, 7.4), Qt::AlignLeft, Mm::Quebra(recebemos, f, 158.4), f);
    p.campo(QRectF(X0, y + 8, 40, 8), S("DATA DE RECEBIMENTO"), QString());
    p.campo(QRectF(X0 + 40, y + 8, 120, 8), S("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), QString());
    const QRectF nfe(X0 + 160, y, 40, 16);
    p.retangulo(nfe);
    p.texto(QRectF(nfe.left(), y + 1, nfe.width(), 5), Qt::AlignHCenter | Qt::AlignVCenter, S("NF-e"), Mm::Fonte(11, true));
    p.texto(QRectF(nfe.left(), y + 6.5, nfe.width(), 4), Qt::AlignHCenter | Qt::AlignVCenter,
            S("Nº ") + FormatoBR::NumeroNota(n.Ide.nNF), Mm::Fonte(8, true));
    p.texto(QRectF(nfe.left(), y + 10.5, nfe.width(), 4), Qt::AlignHCenter | Qt::AlignVCenter,
            S("Série %1").arg(n.Ide.serie, 3, 10, QLatin1Char('0')), Mm::Fonte(8, true));
    p.linha(X0, y + 17.5, X0 + W, y + 17.5, 0.2, Qt::DashLine);
    // The next block starts 1.5 mm below the cut line at y + 17.5.
    return y + 19;
}

// Draws the sheet header: the issuer box (82 mm), the DANFE box (33 mm) and the access-key column
// (85 mm) side by side, all 32 mm tall. Below them come the nature/protocol row and the
// registration row, and the result is the y under them plus 1 mm.
qreal DanfeRetrato::desenhaCabecalho(PincelMm &p, qreal y, int folha) const
{
    const TNFe &n = m_nfe;
    const TenderEmit &e = n.Emit.EnderEmit;

    // Issuer.
    const QRectF caixaEmit(X0, y, 82, 32);
    p.retangulo(caixaEmit);
    p.texto(QRectF(caixaEmit.left() + 0.6, y + 0.3, caixaEmit.width(), 2.2), Qt::AlignLeft, S("IDENTIFICAÇÃO DO EMITENTE"),
            Mm::Fonte(Medida::PtTitulo));
    const QFont fNome = Mm::Fonte(9, true);
    QStringList nome = Mm::Quebra(n.Emit.xNome.trimmed(), fNome, caixaEmit.width() - 3);
    // At most three lines of the issuer name are kept; any further lines are dropped.
    while (nome.size() > 3)
        nome.removeLast();
    const QFont fEnd = Mm::Fonte(6.5);
    QStringList ender;
    ender << Mm::Quebra(Juntos({Juntos({e.xLgr, e.nro}, S(", ")), e.xCpl}, S(" - ")), fEnd, caixaEmit.width() - 3)
          << Juntos({e.xBairro, FormatoBR::Cep(e.CEP)}, S(" - "))
          << Juntos({e.xMun, e.UF}, S(" - "));
    if (!e.fone.trimmed().isEmpty())
        ender << S("Fone: ") + FormatoBR::Fone(e.fone);
    const qreal hNome = nome.size() * Mm::AlturaLinha(fNome), hEnd = ender.size() * Mm::AlturaLinha(fEnd);
    // Centres name and address vertically in the 29 mm under the title, with 1.5 mm between them;
    // when they do not fit, the offset clamps to zero and the text starts right under the title.
    const qreal topo = y + 3 + qMax<qreal>(0, (29 - hNome - hEnd - 1.5) / 2);
    p.linhas(QRectF(caixaEmit.left() + 1.5, topo, caixaEmit.width() - 3, hNome + 0.1), Qt::AlignHCenter, nome, fNome);
    p.linhas(QRectF(caixaEmit.left() + 1.5, topo + hNome + 1.5, caixaEmit.width() - 3, hEnd + 0.1), Qt::AlignHCenter, ender, fEnd);

    // DANFE.
    const QRectF danfe(X0 + 82, y, 33, 32);
    p.retangulo(danfe);
    const qreal xd = danfe.left(), wd = danfe.width();
    p.texto(QRectF(xd, y + 0.8, wd, 5), Qt::AlignHCenter | Qt::AlignVCenter, S("DANFE"), Mm::Fonte(12, true));
    const QFont fDoc = Mm::Fonte(5.6);
    p.linhas(QRectF(xd + 1, y + 6, wd - 2, 5), Qt::AlignHCenter,
             {S("DOCUMENTO AUXILIAR DA"), S("NOTA FISCAL ELETRÔNICA")}, fDoc);
    const QFont fTipo = Mm::Fonte(6.5);
    // The entry/exit legend sits on the left; the small box beside it shows the document type's
    // value as EnumToStr gives it.
    p.linhas(QRectF(xd + 3, y + 12, 20, 6), Qt::AlignLeft, {S("0 - ENTRADA"), S("1 - SAÍDA")}, fTipo);
    const QRectF caixa(xd + 23, y + 12.3, 6, 5.6);
    p.retangulo(caixa, 0.2);
    p.texto(caixa, Qt::AlignCenter, EnumToStr(n.Ide.tpNF), Mm::Fonte(10, true));
    const QFont fNum = Mm::Fonte(7.5, true);
    p.texto(QRectF(xd, y + 19.5, wd, 3.5), Qt::AlignHCenter | Qt::AlignVCenter, S("Nº ") + FormatoBR::NumeroNota(n.Ide.nNF), fNum);
    p.texto(QRectF(xd, y + 23, wd, 3.5), Qt::AlignHCenter | Qt::AlignVCenter,
            S("SÉRIE %1").arg(n.Ide.serie, 3, 10, QLatin1Char('0')), fNum);
    p.texto(QRectF(xd, y + 27, wd, 3.5), Qt::AlignHCenter | Qt::AlignVCenter,
            S("FOLHA %1/%2").arg(folha).arg(Folhas()), Mm::Fonte(7, true));

    // Access key: bar code, the key in groups of four, where to check it.
    const qreal xk = X0 + 115, wk = W - 115;
    p.retangulo(QRectF(xk, y, wk, 13));
    // With no access key the bar code is skipped, but the box and the key field are still drawn.
    if (!m_chave.isEmpty()) {
        // 6 mm of white on each side inside the box: readers need a quiet zone of ten modules.
        const qreal largura = wk - 12;
        QPainter &pintor = p.pintor();
        pintor.save();
        // DesenhaCode128 paints in the pen colour, so the pen is set to black here; restore then
        // gives back the earlier pen.
        pintor.setPen(Qt::black);
        // DesenhaCode128 works in painter units, so every millimetre value is multiplied by
        // Mm::Unidades; the bars take 85 - 12 = 73 mm by 10 mm, starting 1.5 mm into the 13 mm
        // box.
        DesenhaCode128(pintor,
                       QRectF((xk + (wk - largura) / 2) * Mm::Unidades, (y + 1.5) * Mm::Unidades,
                              largura * Mm::Unidades, 10 * Mm::Unidades),
                       m_chave.toLatin1());
        pintor.restore();
    }
    p.campo(QRectF(xk, y + 13, wk, 8), S("CHAVE DE ACESSO"), FormatoBR::ChaveEmGrupos(m_chave), Qt::AlignHCenter, 8, true);
    p.retangulo(QRectF(xk, y + 21, wk, 11));
    const QFont fCons = Mm::Fonte(6.8);
    p.linhas(QRectF(xk + 1, y + 22.5, wk - 2, 9), Qt::AlignHCenter,
             {S("Consulta de autenticidade no portal nacional da NF-e"), S("www.nfe.fazenda.gov.br/portal"),
              S("ou no site da Sefaz Autorizadora")},
             fCons);

    // Nature of the operation and protocol; state registrations.
    y += 32;
    QString protocolo;
    // Shows the protocol number followed by the receipt date and time. Without a number, the fixed
    // TextoSemProtocolo text is shown instead, in 6 pt rather than 7 pt.
    if (!n.procNFe.nProt.trimmed().isEmpty())
        protocolo = Juntos({n.procNFe.nProt.trimmed(),
                            Juntos({FormatoBR::Data(n.procNFe.dhRecbto), FormatoBR::Hora(n.procNFe.dhRecbto)}, S(" "))},
                           S(" - "));
    else
        protocolo = S(TextoSemProtocolo);
    p.campo(QRectF(X0, y, 115, H), S("NATUREZA DA OPERAÇÃO"), n.Ide.natOp.trimmed());
    p.campo(QRectF(X0 + 115, y, W - 115, H), S("PROTOCOLO DE AUTORIZAÇÃO DE USO"), protocolo, Qt::AlignHCenter,
            protocolo == S(TextoSemProtocolo) ? 6 : 7, true);
    y += H;
    Linha(p, y, {{"INSCRIÇÃO ESTADUAL", 67, n.Emit.IE.trimmed()},
                 {"INSCRIÇÃO ESTADUAL DO SUBST. TRIBUT.", 66, n.Emit.IEST.trimmed()},
                 {"CNPJ / CPF", 67, FormatoBR::Documento(n.Emit.CNPJCPF)}});
    // Returns the y after the registration row, plus a 1 mm gap.
    return y + H + 1;
}

qreal DanfeRetrato::desenhaDestinatario(PincelMm &p, qreal y) const
{
    const TDest &d = m_nfe.Dest;
    const TenderDest &e = d.EnderDest;
    const TIde &i = m_nfe.Ide;
    p.secao(X0, y, S("DESTINATÁRIO / REMETENTE"));
    y += Medida::AlturaSecao;
    // A recipient without CNPJ/CPF shows its foreign id instead, only trimmed and not formatted.
    const QString doc = d.CNPJCPF.trimmed().isEmpty() ? d.idEstrangeiro.trimmed() : FormatoBR::Documento(d.CNPJCPF);
    const TDateTime saida = i.dSaiEnt;
    // When hSaiEnt is zero, the time is the fractional part of dSaiEnt, e.g. 45000.75 gives 0.75.
    const TDateTime hora = i.hSaiEnt != 0 ? i.hSaiEnt : saida - std::floor(saida);
    Linha(p, y, {{"NOME / RAZÃO SOCIAL", 120, d.xNome.trimmed()},
                 {"CNPJ / CPF", 45, doc, Qt::AlignHCenter},
                 {"DATA DA EMISSÃO", 35, FormatoBR::Data(i.dEmi), Qt::AlignHCenter}});
    y += H;
    Linha(p, y, {{"ENDEREÇO", 95, Juntos({Juntos({e.xLgr, e.nro}, S(", ")), e.xCpl}, S(" - "))},
                 {"BAIRRO / DISTRITO", 45, e.xBairro.trimmed()},
                 {"CEP", 25, FormatoBR::Cep(e.CEP), Qt::AlignHCenter},
                 {"DATA DA SAÍDA/ENTRADA", 35, FormatoBR::Data(saida), Qt::AlignHCenter}});
    y += H;
    Linha(p, y, {{"MUNICÍPIO", 70, e.xMun.trimmed()},
                 {"UF", 10, e.UF.trimmed(), Qt::AlignHCenter},
                 {"FONE / FAX", 40, FormatoBR::Fone(e.fone), Qt::AlignHCenter},
                 {"INSCRIÇÃO ESTADUAL", 45, d.IE.trimmed(), Qt::AlignHCenter},
                 {"HORA DA SAÍDA/ENTRADA", 35, saida != 0 ? FormatoBR::Hora(hora) : QString(), Qt::AlignHCenter}});
    return y + H;
}

// Eight installments to a row; an invoice with a bill and no installments shows the bill.
qreal DanfeRetrato::alturaFatura() const
{
    const TCobr &c = m_nfe.Cobr;
    // Rows of eight, rounded up, 8 mm each: 9 installments give (9+7)/8 = 2 rows, so 16 mm plus
    // the section title.
    if (c.Dup.Count() > 0)
        return Medida::AlturaSecao + ((c.Dup.Count() + 7) / 8) * 8.0;
    // Without installments, a bill number or a non-zero net value still takes one field row;
    // otherwise the block takes no space at all.
    if (!c.Fat.nFat.trimmed().isEmpty() || !c.Fat.vLiq.isZero())
        return Medida::AlturaSecao + H;
    return 0;
}

qreal DanfeRetrato::desenhaFatura(PincelMm &p, qreal y) const
{
    const TCobr &c = m_nfe.Cobr;
    // Zero height means nothing to show: y comes back unchanged and no section title is drawn.
    if (alturaFatura() == 0)
        return y;
    p.secao(X0, y, c.Dup.Count() > 0 ? S("FATURA / DUPLICATAS") : S("FATURA"));
    y += Medida::AlturaSecao;
    if (c.Dup.Count() == 0) {
        Linha(p, y, {{"NÚMERO DA FATURA", 50, c.Fat.nFat.trimmed()},
                     {"VALOR ORIGINAL", 50, FormatoBR::Valor(c.Fat.vOrig), Qt::AlignRight},
                     {"VALOR DO DESCONTO", 50, FormatoBR::Valor(c.Fat.vDesc), Qt::AlignRight},
                     {"VALOR LÍQUIDO", 50, FormatoBR::Valor(c.Fat.vLiq), Qt::AlignRight}});
        return y + H;
    }
    const QFont f = Mm::Fonte(5.6);
    const qreal lh = Mm::AlturaLinha(f);
    const qreal w = W / 8;
    for (int k = 0; k < c.Dup.Count(); ++k) {
        const TDupCollectionItem &d = c.Dup[k];
        // Installment k goes to column k % 8 and row k / 8, each cell W/8 = 25 mm wide and 8 mm
        // tall; e.g. k = 10 sits in column 2 of the second row.
        const QRectF r(X0 + (k % 8) * w, y + (k / 8) * 8.0, w, 8);
        p.retangulo(r);
        const QStringList rotulos{S("Núm."), S("Venc."), S("Valor")};
        const QStringList valores{d.nDup.trimmed(), FormatoBR::Data(d.dVenc), S("R$ ") + FormatoBR::Valor(d.vDup)};
        for (int l = 0; l < 3; ++l) {
            // Three label/value lines are stacked from 0.5 mm below the cell top, each one font
            // line tall.
            const QRectF lr(r.left() + 0.6, r.top() + 0.5 + l * lh, r.width() - 1.2, lh);
            p.texto(lr, Qt::AlignLeft | Qt::AlignVCenter, rotulos[l], f);
            // The value is right-aligned in the space from 6 mm in, so it shares the line with its
            // left-aligned label.
            p.texto(QRectF(lr.left() + 6, lr.top(), lr.width() - 6, lh), Qt::AlignRight | Qt::AlignVCenter, valores[l], f);
        }
    }
    // Uses the same row count as alturaFatura, so the returned y matches the height reserved for
    // this block.
    return y + ((c.Dup.Count() + 7) / 8) * 8.0;
}

qreal DanfeRetrato::desenhaImpostos(PincelMm &p, qreal y) const
{
    const TICMSTot &t = m_nfe.Total.ICMSTot;
    p.secao(X0, y, S("CÁLCULO DO IMPOSTO"));
    y += Medida::AlturaSecao;
    // Nine equal columns of 200/9 ≈ 22.2 mm fill each of the two rows.
    const qreal w = W / 9;
    auto v = [](Currency c) { return FormatoBR::Valor(c); };
    Linha(p, y, {{"BASE DE CÁLC. DO ICMS", w, v(t.vBC), Qt::AlignRight},
                 {"VALOR DO ICMS", w, v(t.vICMS), Qt::AlignRight},
                 {"BASE DE CÁLC. ICMS S.T.", w, v(t.vBCST), Qt::AlignRight},
                 {"VALOR DO ICMS SUBST.", w, v(t.vST), Qt::AlignRight},
                 {"V. IMP. IMPORTAÇÃO", w, v(t.vII), Qt::AlignRight},
                 {"V. ICMS UF REMET.", w, v(t.vICMSUFRemet), Qt::AlignRight},
                 {"V. FCP UF DEST.", w, v(t.vFCPUFDest), Qt::AlignRight},
                 {"VALOR DO PIS", w, v(t.vPIS), Qt::AlignRight},
                 {"V. TOTAL PRODUTOS", w, v(t.vProd), Qt::AlignRight}});
    y += H;
    Linha(p, y, {{"VALOR DO FRETE", w, v(t.vFrete), Qt::AlignRight},
                 {"VALOR DO SEGURO", w, v(t.vSeg), Qt::AlignRight},
                 {"DESCONTO", w, v(t.vDesc), Qt::AlignRight},
                 {"OUTRAS DESPESAS", w, v(t.vOutro), Qt::AlignRight},
                 {"VALOR TOTAL IPI", w, v(t.vIPI), Qt::AlignRight},
                 {"V. ICMS UF DEST.", w, v(t.vICMSUFDest), Qt::AlignRight},
                 {"V. TOT. TRIB.", w, v(t.vTotTrib), Qt::AlignRight},
                 {"VALOR DA COFINS", w, v(t.vCOFINS), Qt::AlignRight},
                 {"V. TOTAL DA NOTA", w, v(t.vNF), Qt::AlignRight}});
    return y + H;
}

qreal DanfeRetrato::desenhaTransporte(PincelMm &p, qreal y) const
{
    const TTransp &t = m_nfe.Transp;
    p.secao(X0, y, S("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
    y += Medida::AlturaSecao;
    Linha(p, y, {{"NOME / RAZÃO SOCIAL", 62, t.Transporta.xNome.trimmed()},
                 {"FRETE POR CONTA", 30, Modalidade(t.modFrete), Qt::AlignHCenter},
                 {"CÓDIGO ANTT", 22, t.veicTransp.RNTC.trimmed(), Qt::AlignHCenter},
                 {"PLACA DO VEÍCULO", 22, t.veicTransp.placa.trimmed(), Qt::AlignHCenter},
                 {"UF", 10, t.veicTransp.UF.trimmed(), Qt::AlignHCenter},
                 {"CNPJ / CPF", 54, FormatoBR::Documento(t.Transporta.CNPJCPF), Qt::AlignHCenter}});
    y += H;
    Linha(p, y, {{"ENDEREÇO", 84, t.Transporta.xEnder.trimmed()},
                 {"MUNICÍPIO", 52, t.Transporta.xMun.trimmed()},
                 {"UF", 10, t.Transporta.UF.trimmed(), Qt::AlignHCenter},
                 {"INSCRIÇÃO ESTADUAL", 54, t.Transporta.IE.trimmed(), Qt::AlignHCenter}});
    y += H;
    // Several volume groups add up; kind, brand and numbering are shown when they are the same in all.
    int qVol = 0;
    Currency pesoB, pesoL;
    QString esp, marca, nVol;
    for (int k = 0; k < t.Vol.Count(); ++k) {
        const TVolCollectionItem &v = t.Vol[k];
        qVol += v.qVol;
        pesoB += v.pesoB;
        pesoL += v.pesoL;
        // The first group sets the text; any later group whose trimmed value differs turns it into
        // DIVERSOS, which then stays, e.g. CX, CX, PCT gives DIVERSOS.
        auto comum = [k](QString &acumulado, const QString &valor) {
            if (k == 0)
                acumulado = valor.trimmed();
            else if (acumulado != valor.trimmed())
                acumulado = QStringLiteral("DIVERSOS");
        };
        comum(esp, v.esp);
        comum(marca, v.marca);
        comum(nVol, v.nVol);
    }
    const bool temVol = t.Vol.Count() > 0;
    // With no volume groups the numeric cells are blank rather than 0; weights are shown with
    // three decimals.
    Linha(p, y, {{"QUANTIDADE", 25, temVol ? QString::number(qVol) : QString(), Qt::AlignRight},
                 {"ESPÉCIE", 35, esp},
                 {"MARCA", 35, marca},
                 {"NUMERAÇÃO", 35, nVol},
                 {"PESO BRUTO", 35, temVol ? FormatoBR::Valor(pesoB, 3) : QString(), Qt::AlignRight},
                 {"PESO LÍQUIDO", 35, temVol ? FormatoBR::Valor(pesoL, 3) : QString(), Qt::AlignRight}});
    return y + H;
}

// Draws one sheet's item table: the section title above a 6 mm row of column headings, and one
// framed column per heading running down to baseItens. Items itemIni to itemFim - 1 are then
// stacked by their precomputed heights.
void DanfeRetrato::desenhaItens(PincelMm &p, const Folha &f) const
{
    // The headings take the 6 mm just above topoItens, and the section title sits above them.
    const qreal topoTitulos = f.topoItens - 6;
    p.secao(X0, topoTitulos - Medida::AlturaSecao, S("DADOS DOS PRODUTOS / SERVIÇOS"));
    const QFont ft = Mm::Fonte(Medida::PtTitulo);
    const qreal lt = Mm::AlturaLinha(ft);
    const qreal base = f.baseItens;
    for (const Coluna &c : m_colunas) {
        p.retangulo(QRectF(c.x, topoTitulos, c.largura, 6));
        const QStringList ls = Mm::Quebra(c.titulo, ft, c.largura - 0.6);
        // At most two heading lines are centred vertically in the 6 mm row; the drawing box is
        // capped at two lines' height.
        const qreal hTit = qMin<qsizetype>(ls.size(), 2) * lt;
        p.linhas(QRectF(c.x + 0.3, topoTitulos + (6 - hTit) / 2, c.largura - 0.6, hTit + 0.01), Qt::AlignHCenter, ls, ft);
        p.retangulo(QRectF(c.x, f.topoItens, c.largura, base - f.topoItens));
    }
    const QFont fi = Mm::Fonte(Medida::PtItem);
    const qreal lh = Mm::AlturaLinha(fi);
    qreal y = f.topoItens;
    for (int k = f.itemIni; k < f.itemFim; ++k) {
        const LinhaItem &l = m_itens[size_t(k)];
        // A dotted separator goes above every item except the first on the sheet.
        if (k > f.itemIni)
            p.linha(X0, y, X0 + W, y, 0.05, Qt::DotLine);
        const qreal ty = y + kFolgaItemMeia;
        for (size_t c = 0; c < m_colunas.size(); ++c) {
            const Coluna &col = m_colunas[c];
            // Each text box is inset 0.5 mm on both sides and loses half the padding at the top
            // and at the bottom.
            const QRectF r(col.x + 0.5, ty, col.largura - 1, l.altura - 2 * kFolgaItemMeia);
            // Columns 0 and 1 hold the wrapped code and description lines; every later column
            // draws one line from valores at the same index.
            if (c == 0)
                p.linhas(r, Qt::AlignLeft, l.codigo, fi);
            else if (c == 1)
                p.linhas(r, Qt::AlignLeft, l.descricao, fi);
            else
                p.texto(QRectF(r.left(), ty, r.width(), lh), col.al | Qt::AlignVCenter, l.valores[qsizetype(c)], fi);
        }
        // Advances by the item's own height, which already includes both halves of the padding.
        y += l.altura;
    }
}

bool DanfeRetrato::temIssqn() const
{
    const TISSQNtot &i = m_nfe.Total.ISSQNtot;
    // The ISSQN block is wanted when any of the services value, the ISS value or the ISS base is
    // non-zero.
    return !i.vServ.isZero() || !i.vISS.isZero() || !i.vBC.isZero();
}

void DanfeRetrato::desenhaIssqn(PincelMm &p, qreal y) const
{
    const TISSQNtot &i = m_nfe.Total.ISSQNtot;
    p.secao(X0, y, S("CÁLCULO DO ISSQN"));
    y += Medida::AlturaSecao;
    Linha(p, y, {{"INSCRIÇÃO MUNICIPAL", 50, m_nfe.Emit.IM.trimmed()},
                 {"VALOR TOTAL DOS SERVIÇOS", 50, FormatoBR::Valor(i.vServ), Qt::AlignRight},
                 {"BASE DE CÁLCULO DO ISSQN", 50, FormatoBR::Valor(i.vBC), Qt::AlignRight},
                 {"VALOR DO ISSQN", 50, FormatoBR::Valor(i.vISS), Qt::AlignRight}});
}

void DanfeRetrato::desenhaAdicionais(PincelMm &p, qreal y, qreal altura, int ini, int fim, bool continuacao) const
{
    p.secao(X0, y, continuacao ? S("DADOS ADICIONAIS (CONTINUAÇÃO)") : S("DADOS ADICIONAIS"));
    y += Medida::AlturaSecao;
    const qreal h = altura - Medida::AlturaSecao;
    // A continuation sheet uses the full 200 mm and drops the 72 mm fiscal-reserved field (200 -
    // 128) beside it.
    const qreal wi = continuacao ? W : 128;
    p.campo(QRectF(X0, y, wi, h), S("INFORMAÇÕES COMPLEMENTARES"), QString());
    if (!continuacao)
        p.campo(QRectF(X0 + wi, y, W - wi, h), S("RESERVADO AO FISCO"), QString());
    const QFont f = Mm::Fonte(Medida::PtItem);
    // Lines ini to fim - 1 of m_info are drawn from 3 mm below the field top, under the field
    // caption.
    p.linhas(QRectF(X0 + 0.8, y + 3, wi - 1.6, h - 3), Qt::AlignLeft, m_info.mid(ini, fim - ini), f);
}

QString DanfeRetrato::marcaDagua() const
{
    const int cStat = m_nfe.procNFe.cStat;
    // These procNFe status codes take precedence over everything else and give the denied
    // watermark.
    if (cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303)
        return S("NF-e DENEGADA");
    // Otherwise, a homologation environment or a missing protocol number marks the copy as having
    // no fiscal value; an authorised production invoice gets no watermark.
    if (m_nfe.Ide.tpAmb == taHomologacao || m_nfe.procNFe.nProt.trimmed().isEmpty())
        return S("SEM VALOR FISCAL");
    return {};
}

void DanfeRetrato::desenhaMarcaDagua(PincelMm &p, const Folha &f) const
{
    const QString texto = marcaDagua();
    if (texto.isEmpty())
        return;
    // Sheets with no item area fall back to y 60 and kBase, so the text still lands in the middle
    // of the page.
    const qreal topo = f.topoItens > 0 ? f.topoItens : 60;
    const qreal base = f.baseItens > topo ? f.baseItens : kBase;
    QPainter &pintor = p.pintor();
    pintor.save();
    // The origin moves to the centre of the item area in painter units, at x 105 (the sheet's
    // middle), and is then turned 30° counter-clockwise.
    pintor.translate(QPointF(X0 + W / 2, (topo + base) / 2) * Mm::Unidades);
    pintor.rotate(-30);
    QFont fonte = Mm::Fonte(40, true);
    pintor.setFont(fonte);
    pintor.setPen(QColor(215, 215, 215));
    // A 220 × 30 mm box centred on the origin keeps the single-line text centred after rotation.
    const QRectF r(-110 * Mm::Unidades, -15 * Mm::Unidades, 220 * Mm::Unidades, 30 * Mm::Unidades);
    pintor.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texto);
    pintor.restore();
}
