/*
 * Lays out and draws the portrait DANFE of one NF-e in millimetres. The constructor settles the
 * key, then builds the column positions, wraps each item row and the additional information into
 * lines, and finally paginates, which needs the row heights and info lines already built.
 * Pagination fills the first sheet between its fixed blocks and the information box, then adds
 * continuation sheets until every row and info line has a place. Drawing only reads the stored
 * sheets, so the sheet count is known beforehand, and Imprime and both PDF writers go through
 * DesenhaFolha sheet by sheet.
 */
#include "danfe/DanfeRetrato.h"

#include "core/Erro.h"
#include "danfe/FormatoBR.h"
#include "danfe/PincelMm.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

// Geometry of the sheet (mm). The first sheet carries the stub and every block; the others repeat
// the issuer and DANFE blocks and continue the items.
namespace {
// Left edge, width, top and bottom of the drawn area; on the 210 x 297 mm page that DesenhaFolha
// assumes, this leaves 5 mm margins all round.
constexpr qreal kEsquerda = 5, kLargura = 200, kTopo = 5, kBase = 292;
constexpr qreal kFimCabecalho1 = 71;       // below the stub and the header of the first sheet
constexpr qreal kAlturaCabecalho = 46;     // issuer/DANFE/key (32) + nature (7) + registrations (7)
constexpr qreal kAlturaTituloItens = 6;    // the column titles of the items table
// Bounds of the first sheet's additional information box height; montaInformacoes clamps to them,
// and lines beyond the box go to later sheets.
constexpr qreal kInfoMin = 22, kInfoMax = 45;
constexpr qreal kLarguraInfo = 128;
constexpr qreal kFolgaItem = Medida::FolgaItem;

struct DefColuna {
    const char *titulo;
    qreal largura;
    Qt::Alignment al;
};
// The items table, left to right; the widths add up to the sheet's width.
const DefColuna kColunas[] = {
    {"CÓDIGO PRODUTO", 16, Qt::AlignLeft},
    {"DESCRIÇÃO DO PRODUTO / SERVIÇO", 49, Qt::AlignLeft},
    {"NCM/SH", 12, Qt::AlignHCenter},
    {"O/CST", 9, Qt::AlignHCenter},
    {"CFOP", 8, Qt::AlignHCenter},
    {"UN", 7, Qt::AlignHCenter},
    {"QUANT.", 13, Qt::AlignRight},
    {"VALOR UNIT.", 14, Qt::AlignRight},
    {"VALOR TOTAL", 14, Qt::AlignRight},
    {"VALOR DESC.", 11, Qt::AlignRight},
    {"B.CÁLC. ICMS", 13, Qt::AlignRight},
    {"VALOR ICMS", 11, Qt::AlignRight},
    {"VALOR IPI", 10, Qt::AlignRight},
    {"ALÍQ. ICMS", 6.5, Qt::AlignRight},
    {"ALÍQ. IPI", 6.5, Qt::AlignRight},
};
// Indices of the two columns wrapped per row; ValoresItem leaves empty strings in these positions.
constexpr int kColCodigo = 0, kColDescricao = 1;

bool Simples(const TNFe &n)
{
    // Both regimes count, and they decide both the O/CSOSN title and whether the CSOSN replaces
    // the CST.
    return n.Emit.CRT == crtSimplesNacional || n.Emit.CRT == crtSimplesExcessoReceita;
}

QString OrigemCst(const TNFe &nfe, const TDetCollectionItem &d)
{
    const QString origem = EnumToStr(d.Imposto.ICMS.orig);
    // A simples issuer shows origin plus CSOSN unless the CSOSN is empty, in which case it falls
    // back to origin plus CST.
    if (Simples(nfe) && d.Imposto.ICMS.CSOSN != csosnVazio)
        return origem + EnumToStr(d.Imposto.ICMS.CSOSN);
    return origem + EnumToStr(d.Imposto.ICMS.CST);
}

QStringList ValoresItem(const TNFe &nfe, const TDetCollectionItem &d)
{
    const TProd &p = d.Prod;
    const TImposto &i = d.Imposto;
    // One string per column in kColunas order. Quantity keeps 4 decimals; the unit value keeps 4
    // to 10, trimming trailing zeros, so 2.5 gives "2,5000".
    return {QString(), QString(), p.NCM, OrigemCst(nfe, d), p.CFOP, p.uCom,
            FormatoBR::Valor(p.qCom, 4), FormatoBR::Decimal(p.vUnCom, 4, 10), FormatoBR::Valor(p.vProd),
            FormatoBR::Valor(p.vDesc), FormatoBR::Valor(i.ICMS.vBC), FormatoBR::Valor(i.ICMS.vICMS),
            FormatoBR::Valor(i.IPI.vIPI), FormatoBR::Valor(i.ICMS.pICMS), FormatoBR::Valor(i.IPI.pIPI)};
}
} // namespace

const char *const DanfeRetrato::TextoSemProtocolo = "NF-e SEM PROTOCOLO DE AUTORIZAÇÃO - SEM VALOR FISCAL";

DanfeRetrato::DanfeRetrato(const TNFe &nfe) : m_nfe(nfe)
{
    // Prefers the protocol's key; otherwise the Id with a leading "NFe" removed in any case, so
    // "NFe" followed by 44 digits leaves just the digits.
    m_chave = m_nfe.procNFe.chNFe.trimmed();
    if (m_chave.isEmpty()) {
        m_chave = m_nfe.infNFe.ID.trimmed();
        if (m_chave.startsWith(QLatin1String("NFe"), Qt::CaseInsensitive))
            m_chave.remove(0, 3);
    }
    // Order matters: montaItens reads the column widths, and pagina reads the row heights, m_info
    // and m_alturaInfo1.
    montaColunas();
    montaItens();
    montaInformacoes();
    pagina();
}

void DanfeRetrato::montaColunas()
{
    qreal x = kEsquerda;
    for (const DefColuna &c : kColunas) {
        QString titulo = QString::fromUtf8(c.titulo);
        // Matches OrigemCst; ColunaItens finds it by prefix, so "O/C" works for both titles.
        if (titulo == u"O/CST" && Simples(m_nfe))
            titulo = QStringLiteral("O/CSOSN");
        // x accumulates the widths: the code column starts at 5, the description at 21, NCM at 70.
        m_colunas.push_back({titulo, x, c.largura, c.al});
        x += c.largura;
    }
}

void DanfeRetrato::montaItens()
{
    const QFont f = Mm::Fonte(Medida::PtItem);
    const qreal lh = Mm::AlturaLinha(f);
    // One mm narrower than the column so wrapped text keeps inner padding.
    const qreal largCodigo = m_colunas[kColCodigo].largura - 1;
    const qreal largDescricao = m_colunas[kColDescricao].largura - 1;
    m_itens.reserve(size_t(m_nfe.Det.Count()));
    for (const TDetCollectionItem &d : m_nfe.Det) {
        LinhaItem l;
        l.codigo = Mm::Quebra(d.Prod.cProd, f, largCodigo);
        QString descricao = d.Prod.xProd;
        // Additional product info starts on its own line under the description.
        if (!d.infAdProd.trimmed().isEmpty())
            descricao += u'\n' + d.infAdProd.trimmed();
        l.descricao = Mm::Quebra(descricao, f, largDescricao);
        l.valores = ValoresItem(m_nfe, d);
        // Height is the larger line count of code and description, at least one, times the line
        // height, plus the gap; 3 description lines and 1 code line give 3 × lh + kFolgaItem.
        l.altura = qMax<qsizetype>(1, qMax(l.codigo.size(), l.descricao.size())) * lh + kFolgaItem;
        m_itens.push_back(std::move(l));
    }
}

void DanfeRetrato::montaInformacoes()
{
    const TInfAdic &a = m_nfe.InfAdic;
    QStringList partes;
    if (!a.infAdFisco.trimmed().isEmpty())
        partes << a.infAdFisco.trimmed();
    if (!a.infCpl.trimmed().isEmpty())
        partes << a.infCpl.trimmed();
    for (const TobsContCollectionItem &o : a.obsCont)
        partes << o.xCampo.trimmed() + QStringLiteral(": ") + o.xTexto.trimmed();
    for (const TobsFiscoCollectionItem &o : a.obsFisco)
        partes << o.xCampo.trimmed() + QStringLiteral(": ") + o.xTexto.trimmed();
    for (const TprocRefCollectionItem &r : a.procRef)
        partes << QStringLiteral("Processo referenciado: %1").arg(r.nProc.trimmed());
    // Prepended after the homologation check runs, so with both the homologation notice ends up
    // first and this one second. The time appears only when dhCont is nonzero, and the
    // justification only when it is not blank.
    if (m_nfe.Ide.tpEmis != teNormal) {
        const TIde &i = m_nfe.Ide;
        partes.prepend(QStringLiteral("EMISSÃO EM CONTINGÊNCIA (tpEmis %1)%2%3")
                           .arg(EnumToStr(i.tpEmis),
                                i.dhCont != 0 ? QStringLiteral(" EM %1 %2").arg(FormatoBR::Data(i.dhCont), FormatoBR::Hora(i.dhCont))
                                              : QString(),
                                i.xJust.trimmed().isEmpty() ? QString() : QStringLiteral(": ") + i.xJust.trimmed()));
    }
    if (m_nfe.Ide.tpAmb == taHomologacao)
        partes.prepend(QStringLiteral("NF-e EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    const QFont f = Mm::Fonte(Medida::PtItem);
    // Each entry starts a new line; lines wrap 1.5 mm short of the box width.
    m_info = Mm::Quebra(partes.join(u'\n'), f, kLarguraInfo - 1.5);
    const qreal lh = Mm::AlturaLinha(f);
    // Title, 3 mm, the lines and 1 mm, clamped: with no text the box is still 22 mm, and long text
    // stops at 45 mm.
    m_alturaInfo1 = qBound(kInfoMin, Medida::AlturaSecao + 3 + m_info.size() * lh + 1, kInfoMax);
}

// Settles which rows and which lines of additional information go on which sheet.
void DanfeRetrato::pagina()
{
    const QFont f = Mm::Fonte(Medida::PtItem);
    const qreal lh = Mm::AlturaLinha(f);
    // Inverts the height formula to count the lines that fit in the clamped box; the 0.5 mm
    // matches desenho slack, and 1e-6 keeps an exact fit from rounding down.
    const int linhasInfo1 = int(std::floor((m_alturaInfo1 - Medida::AlturaSecao - 3 - 0.5) / lh + 1e-6));

    Folha primeira;
    // The stacked heights of recipient, installments, taxes, carrier and column titles must match
    // what the desenha functions draw on sheet one.
    primeira.topoItens = kFimCabecalho1 + Medida::AlturaSecao + 3 * Medida::AlturaCampo;       // recipient
    primeira.topoItens += alturaFatura();
    primeira.topoItens += 2 * (Medida::AlturaSecao + 2 * Medida::AlturaCampo) + Medida::AlturaCampo; // taxes, carrier
    primeira.topoItens += Medida::AlturaSecao + kAlturaTituloItens;
    // Rows end above the info box and, when there is ISSQN, above that block, which is drawn at
    // baseItens.
    primeira.baseItens = kBase - m_alturaInfo1 - (temIssqn() ? Medida::AlturaSecao + Medida::AlturaCampo : 0);
    primeira.infoFim = qMin(int(m_info.size()), linhasInfo1);

    int item = 0;
    const int n = int(m_itens.size());
    // A continuation sheet takes at least one row, so that a row taller than a sheet cannot stall.
    auto enche = [&](Folha &fo, bool podeFicarVazia) {
        // Takes rows from `item` while they fit between topoItens and baseItens, with 1e-6
        // tolerance for an exact fit, and returns the y where the last taken row ends.
        fo.itemIni = item;
        qreal y = fo.topoItens;
        while (item < n) {
            const qreal h = m_itens[size_t(item)].altura;
            if (y + h > fo.baseItens + 1e-6 && (podeFicarVazia || item > fo.itemIni))
                break;
            y += h;
            ++item;
        }
        fo.itemFim = item;
        return y;
    };
    enche(primeira, true);
    m_folhas.push_back(primeira);

    int info = primeira.infoFim;
    // Header block, a 1 mm gap, the section title and the column titles.
    const qreal topoCont = kTopo + kAlturaCabecalho + 1 + Medida::AlturaSecao + kAlturaTituloItens;
    // Each pass adds one sheet until every row and every info line has a place.
    while (item < n || info < m_info.size()) {
        Folha fo;
        fo.infoIni = fo.infoFim = info;
        fo.topoItens = topoCont;
        fo.baseItens = kBase;
        qreal y = topoCont;
        // A sheet after the last row carries only information, so its items area is zeroed.
        if (item < n)
            y = enche(fo, false);
        else
            fo.topoItens = fo.baseItens = 0;
        // The rest of the additional information below the last rows, or on sheets of its own.
        if (item >= n && info < m_info.size()) {
            // Info starts 1 mm under the last row, or right under the header on a sheet without
            // rows.
            const qreal topo = (fo.itemFim > fo.itemIni ? y + 1 : kTopo + kAlturaCabecalho + 1);
            // Counts the lines that fit above kBase after the section title and 3.5 mm.
            const int cabem = int(std::floor((kBase - topo - Medida::AlturaSecao - 3.5) / lh + 1e-6));
            // Info shares a sheet with rows only when at least 3 lines fit; otherwise it waits for
            // a rowless sheet, which takes at least one line so the loop always advances.
            if (cabem >= 3 || fo.itemFim == fo.itemIni) {
                fo.topoInfo = topo;
                fo.infoFim = qMin(int(m_info.size()), info + qMax(1, cabem));
                info = fo.infoFim;
                // Cuts the items area at the last row so the table frame stops above the info
                // block.
                if (fo.itemFim > fo.itemIni)
                    fo.baseItens = y;
            }
        }
        m_folhas.push_back(fo);
    }
}

// Sums the sheet's row heights; an out-of-range sheet or one with no rows gives an empty rect.
QRectF DanfeRetrato::AreaItens(int folha) const
{
    if (folha < 1 || folha > Folhas())
        return {};
    const Folha &f = m_folhas[size_t(folha - 1)];
    if (f.itemFim <= f.itemIni)
        return {};
    qreal h = 0;
    for (int i = f.itemIni; i < f.itemFim; ++i)
        h += m_itens[size_t(i)].altura;
    return QRectF(kEsquerda, f.topoItens, kLargura, h);
}

std::pair<qreal, qreal> DanfeRetrato::ColunaItens(const QString &titulo) const
{
    // First match by prefix, in column order; "VALOR" finds "VALOR UNIT." at {119, 133}, and no
    // match gives {0, 0}.
    for (const Coluna &c : m_colunas)
        if (c.titulo.startsWith(titulo))
            return {c.x, c.x + c.largura};
    return {0, 0};
}

void DanfeRetrato::Imprime(QPagedPaintDevice &dispositivo) const
{
    QPainter p;
    if (!p.begin(&dispositivo))
        throw ELumexo(QStringLiteral("Não foi possível iniciar o desenho do DANFE."));
    for (int k = 1; k <= Folhas(); ++k) {
        // New pages only between sheets, so no blank page trails.
        if (k > 1)
            dispositivo.newPage();
        DesenhaFolha(p, k);
    }
    p.end();
}

void DanfeRetrato::GravaPdf(QIODevice &destino) const
{
    QPdfWriter pdf(&destino);
    // Zero margins make the device's whole area the A4 page that DesenhaFolha scales to.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("LumexoVenda"));
    pdf.setTitle(QStringLiteral("DANFE %1").arg(m_chave));
    Imprime(pdf);
}

void DanfeRetrato::GravaPdf(const QString &caminho) const
{
    // QSaveFile writes aside and replaces the target only on commit; if drawing throws, commit is
    // skipped and any existing file stays as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw ELumexo(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(caminho, arquivo.errorString()));
    GravaPdf(arquivo);
    if (!arquivo.commit())
        throw ELumexo(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(caminho, arquivo.errorString()));
}

void DanfeRetrato::DesenhaFolha(QPainter &pintor, int folha) const
{
    if (folha < 1 || folha > Folhas())
        return;
    const Folha &f = m_folhas[size_t(folha - 1)];
    QPaintDevice *d = pintor.device();
    // The smaller of the two ratios keeps mm square on a device not quite A4-shaped; an A4 page at
    // 600 dpi gives about 23.6 px per mm.
    const qreal pxPorMm = qMin(d->width() / 210.0, d->height() / 297.0);
    // Save/restore keeps the hints and scale from leaking into the caller's painter.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    pintor.scale(pxPorMm / Mm::Unidades, pxPorMm / Mm::Unidades);
    PincelMm p(pintor);
    // The watermark goes first so every block is painted over it.
    desenhaMarcaDagua(p, f);
    qreal y = kTopo;
    if (folha == 1)
        y = desenhaCanhoto(p);
    y = desenhaCabecalho(p, y, folha);
    if (folha == 1) {
        y = desenhaDestinatario(p, y);
        y = desenhaFatura(p, y);
        y = desenhaImpostos(p, y);
        y = desenhaTransporte(p, y);
        desenhaItens(p, f);
        if (temIssqn())
            desenhaIssqn(p, f.baseItens);
        // The first sheet's info box always sits at the bottom with the clamped height, even when
        // it has no lines.
        desenhaAdicionais(p, kBase - m_alturaInfo1, m_alturaInfo1, f.infoIni, f.infoFim, false);
    } else {
        // Continuation sheets draw only what pagina placed on them.
        if (f.itemFim > f.itemIni)
            desenhaItens(p, f);
        if (f.infoFim > f.infoIni)
            desenhaAdicionais(p, f.topoInfo, kBase - f.topoInfo, f.infoIni, f.infoFim, true);
    }
    pintor.restore();
}
