#pragma once
#include "nfe/NFe.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// The portrait DANFE of one NF-e on A4 sheets: receipt stub, issuer and DANFE blocks with the access
// key's bar code, recipient, installments, taxes, carrier, the items table continued over as many
// sheets as it needs, and the additional information. The layout is settled when it is built (the
// number of sheets is known before the first is drawn); one drawing serves the screen, the print
// preview and the PDF. Needs a QGuiApplication (fonts).
class DanfeRetrato {
public:
    explicit DanfeRetrato(const TNFe &nfe);

    int Folhas() const { return int(m_folhas.size()); }
    // Draws sheet `folha` (1 = first) on the painter's device, taken as a whole A4 page.
    void DesenhaFolha(QPainter &p, int folha) const;
    // Draws every sheet, one page each, on a device that is not being painted yet.
    void Imprime(QPagedPaintDevice &dispositivo) const;
    // Writes the PDF to the device, or to the file (replaced only once the PDF is whole); raises
    // ELumexo when it cannot be written.
    void GravaPdf(QIODevice &destino) const;
    void GravaPdf(const QString &caminho) const;

    // The access key as printed and encoded (the protocol's, else the document's Id without "NFe").
    QString Chave() const { return m_chave; }
    // Where the rows of the items table lie on a sheet, in mm from the page's top left corner
    // (empty when the sheet holds none).
    QRectF AreaItens(int folha) const;
    // Left and right edge (mm) of the items table's column whose title starts with `titulo`.
    std::pair<qreal, qreal> ColunaItens(const QString &titulo) const;

    // The text that replaces the protocol of an invoice not authorised.
    static const char *const TextoSemProtocolo;

private:
    struct LinhaItem {
        QStringList codigo, descricao, valores;
        qreal altura = 0;
    };
    struct Folha {
        int itemIni = 0, itemFim = 0; // rows [itemIni, itemFim)
        int infoIni = 0, infoFim = 0; // lines of additional information on this sheet
        qreal topoItens = 0, baseItens = 0;
        qreal topoInfo = 0;           // continuation block (sheets after the first)
    };
    struct Coluna {
        QString titulo;
        qreal x = 0, largura = 0;
        Qt::Alignment al;
    };

    void montaColunas();
    void montaItens();
    void montaInformacoes();
    void pagina();

    qreal desenhaCanhoto(class PincelMm &p) const;
    qreal desenhaCabecalho(PincelMm &p, qreal y, int folha) const;
    qreal desenhaDestinatario(PincelMm &p, qreal y) const;
    qreal desenhaFatura(PincelMm &p, qreal y) const;
    qreal desenhaImpostos(PincelMm &p, qreal y) const;
    qreal desenhaTransporte(PincelMm &p, qreal y) const;
    void desenhaItens(PincelMm &p, const Folha &f) const;
    void desenhaIssqn(PincelMm &p, qreal y) const;
    void desenhaAdicionais(PincelMm &p, qreal y, qreal altura, int ini, int fim, bool continuacao) const;
    void desenhaMarcaDagua(PincelMm &p, const Folha &f) const;

    qreal alturaFatura() const;
    bool temIssqn() const;
    QString marcaDagua() const;

    TNFe m_nfe;
    QString m_chave;
    std::vector<Coluna> m_colunas;
    std::vector<LinhaItem> m_itens;
    QStringList m_info;
    qreal m_alturaInfo1 = 0;  // height of the additional information block on the first sheet
    std::vector<Folha> m_folhas;
};
