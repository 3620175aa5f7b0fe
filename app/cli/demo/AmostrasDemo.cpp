/*
 * Builds the demo NF-e files as a list of Arquivo values. Gera returns either a fixed set of
 * scenario samples or, when a note count is asked for, a random batch spread over the weekdays of
 * the month. Every invoice comes from a Fabrica, which owns the seeded Sorteio, the next number of
 * each catalog company and the count of new customers handed out. All draws advance that one
 * generator, so for a given seed the order of calls decides the output. Each invoice is numbered,
 * given a customer, items and payment terms, then closed and written with a description and the
 * import outcome expected for it.
 */
#include "app/cli/demo/AmostrasDemo.h"

#include <QSet>

#include "app/cli/demo/CadastrosDemo.h"
#include "app/cli/demo/CatalogoDemo.h"
#include "app/cli/demo/EscritaNFeTxt.h"
#include "app/cli/demo/EscritaNFeXml.h"
#include "app/cli/demo/Sorteio.h"
#include "core/Erro.h"

namespace AmostrasDemo {

namespace {

using CatalogoDemo::Cliente;
using CatalogoDemo::Empresa;
using CatalogoDemo::Produto;

// Converts the UTF-8 literals used for the descriptions, which carry accented letters.
QString u(const char *s) { return QString::fromUtf8(s); }

// Interstate ICMS rate from the South and Southeast (except Espírito Santo): 12 % to those states,
// 7 % to the others.
int64_t aliquotaInterestadual(const QString &destino)
{
    static const QSet<QString> sulSudeste = {QStringLiteral("SP"), QStringLiteral("RJ"), QStringLiteral("MG"),
                                             QStringLiteral("PR"), QStringLiteral("SC"), QStringLiteral("RS")};
    // Rates are in units where 10000 is 1 %, as the 2.56 % and 40 % comments below show, so 120000
    // is 12 % and 70000 is 7 %.
    return sulSudeste.contains(destino) ? 120000 : 70000;
}

ParticipanteDemo emitente(const Empresa &e)
{
    ParticipanteDemo p;
    p.CNPJ = e.CNPJ;
    p.xNome = e.razao;
    p.xFant = e.fantasia;
    p.IE = e.IE;
    p.CRT = e.CRT;
    p.ender = e.ender;
    p.email = e.email;
    return p;
}

// Builds the invoices one after the other: each company numbers its own, in order of issue.
class Fabrica {
public:
    // m_proximo gets one entry per catalog company, indexed as empresas() is. m_o is kept by
    // reference, so the options must outlive the factory.
    explicit Fabrica(const OpcoesDemo &o) : m_o(o), m_s(o.semente)
    {
        for (const Empresa &e : CatalogoDemo::empresas())
            m_proximo << e.primeiroNumero;
    }

    Sorteio &sorteio() { return m_s; }

    // A new invoice of company `empresa` issued on the day, at a working hour; it takes the company's
    // next number unless `numera` is false (an invoice issued before, or by someone else).
    NotaDemo nota(int empresa, const QDate &dia, const QString &versao = QStringLiteral("4.00"), bool numera = true)
    {
        const Empresa &e = CatalogoDemo::empresas()[empresa];
        NotaDemo n;
        n.versao = versao;
        n.natOp = QStringLiteral("VENDA DE MERCADORIA");
        n.serie = e.serie;
        // Without numbering, the invoice reuses the last number handed out, or primeiroNumero − 1
        // when none was. For example, with next number 101 a numbered call takes 101 and leaves
        // 102 as next.
        n.nNF = numera ? m_proximo[empresa]++ : m_proximo[empresa] - 1;
        // The random code is drawn again until it differs from the invoice number.
        do
            n.cNF = int(m_s.entre(10000000, 99999999));
        while (n.cNF == n.nNF);
        n.emitente = emitente(e);
        n.dEmi = dia;
        // Issued between 8 and 16 h. Departure is 20 to 90 minutes later, and receipt 3 to 50
        // seconds after issue.
        n.hEmi = QTime(int(m_s.entre(8, 16)), int(m_s.entre(0, 59)), int(m_s.entre(0, 59)));
        n.dSaiEnt = dia;
        n.hSaiEnt = n.hEmi.addSecs(int(m_s.entre(20, 90)) * 60);
        n.dRecbto = dia;
        n.hRecbto = n.hEmi.addSecs(int(m_s.entre(3, 50)));
        // The protocol text is a 1, the state code, the two-digit year and a ten-digit random
        // number.
        n.nProt = QStringLiteral("1%1%2%3").arg(n.cUF()).arg(dia.toString(QStringLiteral("yy"))).arg(m_s.entre(1000000000, 9999999999));
        n.verProc = versao == u"4.00" ? QStringLiteral("LumexoFatura 2.4.1") : QStringLiteral("LumexoFatura 1.9.7");
        return n;
    }

    void destinatario(NotaDemo &n, const Cliente &c)
    {
        n.destinatario = c.participante;
        // A person is marked as final consumer with presence 1; a business gets 0 and 9.
        n.indFinal = c.pessoaFisica ? 1 : 0;
        n.indPres = c.pessoaFisica ? 1 : 9;
    }

    // An item of the product, priced and taxed as the issuing company sells it. The item carries the
    // product's bar code, its box's bar code, or no bar code and a code made of its reference.
    enum class Codigo { Barras, Caixa, Referencia };
    ItemDemo item(const NotaDemo &n, const Produto &p, int64_t quantidade, Codigo codigo = Codigo::Barras)
    {
        ItemDemo it;
        // CRT 1 selects the retail price and the simplified-regime branch below; any other CRT
        // takes the wholesale price and the normal-regime branch.
        const bool varejo = n.emitente.CRT == 1;
        switch (codigo) {
        case Codigo::Barras:
            it.cProd = p.codigo;
            it.cEAN = p.ean;
            break;
        case Codigo::Caixa:
            it.cProd = p.codigo;
            it.cEAN = p.dun.isEmpty() ? p.ean : p.dun;
            break;
        case Codigo::Referencia:
            // The issuing program's own code: the reference and a variant letter.
            it.cProd = p.referencia + QLatin1Char('A');
            break;
        }
        it.xProd = p.descricao;
        it.NCM = p.NCM;
        it.CEST = p.CEST;
        it.uCom = p.unidade;
        it.qCom = quantidade;
        it.vUnCom = (varejo ? p.precoVarejo : p.precoAtacado) * 100;
        it.pTotTrib = p.pTotTrib;
        const bool interna = n.idDest() == 1;
        const bool contribuinte = n.destinatario.indIEDest == 1;
        // Sets the first CFOP digit: 1 or 2 for an entry (tpNF 0), 5 or 6 for an exit, the lower
        // digit when idDest is 1. For example, a CRT 1 exit of a tax-substitution product to
        // another state gives 6 + 404 = 6404, and a plain internal sale gives 5102.
        const QString prefixo = n.tpNF == 0 ? (interna ? QStringLiteral("1") : QStringLiteral("2"))
                                            : (interna ? QStringLiteral("5") : QStringLiteral("6"));
        QString cfop = QStringLiteral("102");
        // Entry invoices take SN900 whatever the issuer's regime, and keep suffix 102.
        if (n.tpNF == 0) {
            it.icms = TributacaoIcms::SN900;
        } else if (varejo) {
            if (p.st) {
                it.icms = TributacaoIcms::SN500;
                cfop = interna ? QStringLiteral("405") : QStringLiteral("404");
            } else if (contribuinte) {
                it.icms = TributacaoIcms::SN101;
                it.pCredSN = 25600; // 2.56 %
            } else {
                it.icms = TributacaoIcms::SN102;
            }
        } else {
            // Normal regime: 18 % inside the state, otherwise the interstate rate for the
            // destination state.
            it.pICMS = interna ? 180000 : aliquotaInterestadual(n.destinatario.ender.UF);
            // Only tax-substitution products with an even indice are resold as CST60, so one
            // catalog yields both CST60 and CST10 items.
            if (p.st && p.indice % 2 == 0) {
                // Bought with the tax retained before: resold without ICMS.
                it.icms = TributacaoIcms::CST60;
                it.pICMS = 0;
                cfop = interna ? QStringLiteral("405") : QStringLiteral("404");
            } else if (p.st && contribuinte) {
                it.icms = TributacaoIcms::CST10;
                it.pMVAST = 400000; // 40 %
                it.pICMSST = 180000;
                cfop = QStringLiteral("403");
            } else {
                it.icms = TributacaoIcms::CST00;
            }
            // IPI, PIS and COFINS are filled only in the normal-regime branch.
            it.temIPI = true;
            it.pIPI = p.pIPI;
            it.pisCofinsNormal = true;
            it.pPIS = 16500;
            it.pCOFINS = 76000;
        }
        it.CFOP = prefixo + cfop;
        return it;
    }

    // A quantity as the product is sold: whole units, or fractions for goods sold by weight or length.
    int64_t quantidade(const Produto &p, int de, int ate)
    {
        // Quantities are in units of 1/10000. With de 1 and ate 4, whole goods draw a count and
        // give 10000 to 40000 in steps of 10000, while fractional goods draw tenths and give 10000
        // to 40000 in steps of 1000.
        if (p.fracionado)
            return m_s.entre(de * 10, ate * 10) * 1000;
        return m_s.entre(de, ate) * 10000;
    }

    // A product the register has and can sell (not inactive).
    Produto produtoAtivo()
    {
        // Draws from the first m_o.produtos catalog entries until one is not inactive.
        for (;;) {
            const Produto p = CatalogoDemo::produto(int(m_s.entre(0, m_o.produtos - 1)));
            if (!p.inativo)
                return p;
        }
    }

    // `n` distinct active products when the register has enough of them.
    QList<Produto> produtos(int n, bool comCaixa = false)
    {
        QList<Produto> r;
        QSet<int> usados;
        // The attempt count includes skipped draws. The box preference holds only for the first
        // 200 attempts, and the no-repeat rule only for the first 4n + 50 (62 for n = 3). After
        // that any active product is taken, so the list reaches n entries.
        for (int tentativa = 0; r.size() < n; ++tentativa) {
            const Produto p = produtoAtivo();
            if (comCaixa && p.dun.isEmpty() && tentativa < 200)
                continue;
            if (usados.contains(p.indice) && tentativa < 4 * n + 50)
                continue;
            usados.insert(p.indice);
            r << p;
        }
        return r;
    }

    // Registered customers of the kind asked for (a person, or a business that pays ICMS), in a
    // state or any; the first match from a random start.
    Cliente cadastrado(bool pessoa, const QString &uf = {})
    {
        // Makes three passes from a random start, wrapping with the modulo: kind and state, then
        // kind alone, then the start customer whatever its kind.
        const int inicio = int(m_s.entre(0, m_o.clientes - 1));
        for (int k = 0; k < m_o.clientes; ++k) {
            const Cliente c = CatalogoDemo::cliente((inicio + k) % m_o.clientes, m_o.clientes);
            if (c.pessoaFisica == pessoa && (uf.isEmpty() || c.participante.ender.UF == uf))
                return c;
        }
        for (int k = 0; k < m_o.clientes; ++k) {
            const Cliente c = CatalogoDemo::cliente((inicio + k) % m_o.clientes, m_o.clientes);
            if (c.pessoaFisica == pessoa)
                return c;
        }
        return CatalogoDemo::cliente(inicio, m_o.clientes);
    }

    // A customer not in the register yet, of the kind asked for; each call gives another one.
    Cliente novo(bool pessoa, const QString &uf = {}, bool cidadeNova = false)
    {
        for (;;) {
            // Indices from m_o.clientes up are outside the register. m_novos grows on every draw,
            // rejected ones included, so each call starts past every index used before.
            const Cliente c = CatalogoDemo::cliente(m_o.clientes + m_novos++, m_o.clientes);
            const CatalogoDemo::Cidade &cid = CatalogoDemo::cidade(c.participante.ender.cMun);
            // With cidadeNova, only customers whose city the catalog marks as not registered
            // qualify.
            if (c.pessoaFisica == pessoa && (uf.isEmpty() || cid.uf == uf) && (!cidadeNova || !cid.cadastrada))
                return c;
        }
    }

    // The day itself, or the Monday after when it falls on a weekend.
    static QDate diaUtil(QDate dia)
    {
        // dayOfWeek 6 and 7 (Saturday and Sunday) are moved forward, one day at a time, to Monday.
        while (dia.dayOfWeek() > 5)
            dia = dia.addDays(1);
        return dia;
    }

private:
    const OpcoesDemo &m_o;
    Sorteio m_s;
    QList<int> m_proximo;
    int m_novos = 0;
};

void aVista(NotaDemo &n, const QString &tPag = QStringLiteral("01"))
{
    n.prazos.clear();
    // Replaces any payment with one entry of type tPag; the samples pass 01 for cash and 04 for
    // debit card, as their descriptions say.
    n.pag = {{tPag, 0, 0}};
}

void aPrazo(NotaDemo &n, const QList<int> &prazos, const QString &tPag = QStringLiteral("15"))
{
    // The terms are days from issue, e.g. {30, 60, 90}. The default type 15 is the one used by the
    // boleto sale.
    n.prazos = prazos;
    n.pag = {{tPag, 0, 1}};
}

void comTransportadora(NotaDemo &n, int64_t frete, Sorteio &s)
{
    // modFrete 0, with the catalog carrier and one volume of boxes.
    n.modFrete = 0;
    n.vFrete = frete;
    n.transporta = CatalogoDemo::transportadora();
    VolumeDemo v;
    v.qVol = int(s.entre(1, 12));
    v.esp = QStringLiteral("CAIXA");
    v.marca = n.emitente.xFant;
    v.pesoL = s.entre(20, 900) * 1000;
    // Gross weight is net plus 5000 to 40000, so it always exceeds the net weight.
    v.pesoB = v.pesoL + s.entre(5, 40) * 1000;
    n.vol = {v};
}

QString nomeArquivo(const NotaDemo &n, const char *sufixo)
{
    // For example, suffix "-procNFe" gives NFe<chave>-procNFe.xml.
    return QStringLiteral("NFe") + n.chave() + QLatin1String(sufixo) + QStringLiteral(".xml");
}

Arquivo xml(NotaDemo &n, const QString &descricao, const QString &esperado = QStringLiteral("importado"))
{
    // Fecha runs before the name and the content are made, so both see the closed invoice.
    n.Fecha();
    // The folder is left empty; the expected outcome defaults to importado.
    return {QString(), nomeArquivo(n, "-procNFe"), EscritaNFeXml::Escreve(n, EscritaNFeXml::Forma::ComProtocolo), descricao, esperado};
}

// A purchase order from a customer's system: XML, but not an NF-e (the word never appears in it).
QByteArray pedidoCompra(const QDate &dia, Sorteio &s, int produtos)
{
    // The first catalog company is the buyer.
    const Empresa &e = CatalogoDemo::empresas()[0];
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PedidoCompra numero=\"%1\" emissao=\"%2\">\n")
                    .arg(s.entre(3000, 9000))
                    .arg(dia.toString(Qt::ISODate));
    t += QStringLiteral("  <Comprador><CNPJ>%1</CNPJ><Nome>%2</Nome></Comprador>\n").arg(e.CNPJ, e.razao);
    t += QStringLiteral("  <Itens>\n");
    int64_t total = 0;
    for (int k = 1; k <= 3; ++k) {
        const Produto p = CatalogoDemo::produto(int(s.entre(0, produtos - 1)));
        const int64_t q = s.entre(2, 20);
        // The total is the sum of quantity times cost over three products. These are drawn without
        // the inactive check that produtoAtivo makes.
        total += q * p.custo;
        t += QStringLiteral("    <Item seq=\"%1\"><Codigo>%2</Codigo><Descricao>%3</Descricao><Quantidade>%4</Quantidade>"
                            "<Preco>%5</Preco></Item>\n")
                 .arg(k)
                 .arg(p.codigo, p.descricao)
                 .arg(q)
                 .arg(Centavos(p.custo));
    }
    t += QStringLiteral("  </Itens>\n  <Total>%1</Total>\n</PedidoCompra>\n").arg(Centavos(total));
    // The check is case-sensitive: any lowercase nfe in the text, such as one inside a product
    // description, stops generation with ELumexo.
    if (t.contains(QLatin1String("nfe")))
        throw ELumexo(QStringLiteral("O pedido de exemplo não pode conter o texto \"nfe\"."));
    return t.toUtf8();
}

QList<Arquivo> amostras(const OpcoesDemo &o)
{
    Fabrica f(o);
    Sorteio &s = f.sorteio();
    QList<Arquivo> r;
    // Samples start on the first working day on or after the day after o.mes, and each company
    // restarts there.
    QDate dia = Fabrica::diaUtil(o.mes.addDays(1));
    const auto proximoDia = [&] { dia = Fabrica::diaUtil(dia.addDays(1)); };

    // ---- Aurora (Simples Nacional, Campinas SP)
    {
        NotaDemo n = f.nota(0, dia);
        f.destinatario(n, f.cadastrado(true, QStringLiteral("SP")));
        for (const Produto &p : f.produtos(3))
            n.itens << f.item(n, p, f.quantidade(p, 1, 4));
        aVista(n);
        r << xml(n, u("Venda à vista em dinheiro a um consumidor cadastrado; itens casados pelo código de barras."));
    }
    // A copy of the 30/60/90 sale is kept for the duplicate-key sample further down.
    NotaDemo aPrazoAurora;
    {
        NotaDemo n = f.nota(0, dia);
        f.destinatario(n, f.cadastrado(false, QStringLiteral("SP")));
        const QList<Produto> ps = f.produtos(8);
        for (int k = 0; k < ps.size(); ++k)
            n.itens << f.item(n, ps[k], f.quantidade(ps[k], 2, 24), k < 2 ? Fabrica::Codigo::Caixa : Fabrica::Codigo::Barras);
        comTransportadora(n, 4500, s);
        aPrazo(n, {30, 60, 90});
        n.infCpl = u("Pedido do cliente 88412. Documento emitido por ME ou EPP optante pelo Simples Nacional.");
        n.obsCont = {{QStringLiteral("Vendedor"), QStringLiteral("CARLOS MENDES")}};
        r << xml(n, u("Venda a prazo (30/60/90 dias, boleto) a uma empresa cadastrada, com frete e crédito de ICMS do "
                      "Simples; dois itens pelo código de barras da caixa (ITEN_BAR)."));
        aPrazoAurora = n;
    }
    proximoDia();
    {
        NotaDemo n = f.nota(0, dia);
        f.destinatario(n, f.novo(true, QStringLiteral("SP")));
        for (const Produto &p : f.produtos(4))
            n.itens << f.item(n, p, f.quantidade(p, 1, 3));
        n.pag = {{QStringLiteral("01"), 5000, 0}, {QStringLiteral("03"), 0, 0}};
        r << xml(n, u("Venda a um consumidor ainda não cadastrado (vira cliente novo), paga parte em dinheiro e parte "
                      "no cartão de crédito."));
    }
    {
        NotaDemo n = f.nota(0, dia);
        f.destinatario(n, f.novo(false, QStringLiteral("SP"), true));
        for (const Produto &p : f.produtos(5))
            n.itens << f.item(n, p, f.quantidade(p, 2, 10), Fabrica::Codigo::Referencia);
        aPrazo(n, {28});
        r << xml(n, u("Venda a prazo (28 dias) a uma empresa nova de uma cidade que o ERP ainda não tem; produtos sem "
                      "GTIN, casados pela referência."));
    }
    proximoDia();
    {
        NotaDemo n = f.nota(0, dia, QStringLiteral("3.10"));
        f.destinatario(n, f.cadastrado(false, QStringLiteral("SP")));
        const QList<Produto> ps = f.produtos(6);
        for (int k = 0; k < ps.size(); ++k)
            n.itens << f.item(n, ps[k], f.quantidade(ps[k], 1, 6), k % 3 == 2 ? Fabrica::Codigo::Referencia : Fabrica::Codigo::Barras);
        aVista(n);
        r << xml(n, u("Leiaute 3.10 (programa emissor antigo), venda à vista; itens sem GTIN ficam com o código de "
                      "barras vazio e são casados pela referência."));
    }
    {
        NotaDemo n = f.nota(0, dia);
        f.destinatario(n, f.cadastrado(true));
        for (const Produto &p : f.produtos(2)) {
            ItemDemo it = f.item(n, p, f.quantidade(p, 1, 2));
            it.pDesc = 50000; // 5 %
            n.itens << it;
        }
        aVista(n, QStringLiteral("04"));
        r << xml(n, u("Venda com 5% de desconto paga no cartão de débito."));
    }

    // ---- Vale Verde (normal regime, Contagem MG)
    dia = Fabrica::diaUtil(o.mes.addDays(1));
    {
        // The second company numbers its own invoices from its primeiroNumero, starting again from
        // the first sample day.
        NotaDemo n = f.nota(1, dia);
        f.destinatario(n, f.cadastrado(false, QStringLiteral("MG")));
        for (const Produto &p : f.produtos(10))
            n.itens << f.item(n, p, f.quantidade(p, 5, 40));
        n.modFrete = 1;
        aPrazo(n, {30, 60});
        r << xml(n, u("Indústria no regime normal, venda dentro do estado a prazo (30/60): ICMS 18%, IPI, PIS e COFINS, "
                      "substituição tributária; duplicatas numeradas pelo ERP (NUMERODP)."));
    }
    proximoDia();
    {
        NotaDemo n = f.nota(1, dia);
        f.destinatario(n, f.cadastrado(false, QStringLiteral("SP")));
        n.natOp = QStringLiteral("VENDA ENTREGA FUTURA");
        // The earlier invoice is built only for its key. It is dated 20 days before o.mes, takes
        // no new number, and then gets the number 17 below the new one, e.g. 117 for 134.
        NotaDemo anterior = f.nota(1, o.mes.addDays(-20), QStringLiteral("4.00"), false);
        anterior.nNF = n.nNF - 17;
        n.refNFe = {anterior.chave()};
        for (const Produto &p : f.produtos(25)) {
            ItemDemo it = f.item(n, p, f.quantidade(p, 10, 60));
            // Every item is forced to CFOP 6117, whatever item() chose.
            it.CFOP = QStringLiteral("6117");
            it.pDesc = 30000; // 3 %
            n.itens << it;
        }
        n.modFrete = 1;
        aPrazo(n, {28, 35, 42, 49});
        n.infCpl = QStringLiteral("Entrega referente a NF-e %1 de simples faturamento.").arg(anterior.nNF);
        r << xml(n, u("Venda interestadual (ICMS 12%) de 25 itens com desconto, entregando o que foi faturado antes: "
                      "documento referenciado (NFref) e 4 parcelas."));
    }
    {
        NotaDemo n = f.nota(1, dia);
        f.destinatario(n, f.cadastrado(true, QStringLiteral("MG")));
        for (const Produto &p : f.produtos(3))
            n.itens << f.item(n, p, f.quantidade(p, 1, 3));
        aVista(n);
        r << xml(n, u("Venda ao consumidor final dentro do estado (o IPI entra na base do ICMS), à vista."));
    }
    proximoDia();
    {
        NotaDemo n = f.nota(1, dia, QStringLiteral("3.10"));
        f.destinatario(n, f.novo(false, QStringLiteral("RJ")));
        for (const Produto &p : f.produtos(7))
            n.itens << f.item(n, p, f.quantidade(p, 4, 30));
        n.modFrete = 1;
        aPrazo(n, {30});
        r << xml(n, u("Leiaute 3.10, venda interestadual a uma empresa nova do Rio de Janeiro, 30 dias."));
    }
    {
        NotaDemo n = f.nota(1, dia);
        f.destinatario(n, f.cadastrado(false, QStringLiteral("MG")));
        for (const Produto &p : f.produtos(5))
            n.itens << f.item(n, p, f.quantidade(p, 2, 12));
        aVista(n);
        n.Fecha();
        // The TXT layout has no protocol and is offered under the ".xml" name the folder scan takes.
        r << Arquivo{QString(), nomeArquivo(n, "-txt"), EscritaNFeTxt::Escreve(n),
                     u("Leiaute TXT 4.00 (sem protocolo de autorização), venda à vista dentro do estado."),
                     QStringLiteral("importado")};
    }
    proximoDia();
    {
        NotaDemo n = f.nota(1, dia);
        f.destinatario(n, f.novo(false, QStringLiteral("GO")));
        for (const Produto &p : f.produtos(12))
            n.itens << f.item(n, p, f.quantidade(p, 6, 48));
        n.modFrete = 1;
        aPrazo(n, {30, 60, 90});
        r << xml(n, u("Venda interestadual (ICMS 7%) a uma empresa nova de Goiás, 30/60/90 dias."));
    }

    // ---- Files the import refuses
    {
        // The same invoice saved without the protocol keeps the same access key, so the import
        // treats it as a repeat.
        r << Arquivo{QString(), nomeArquivo(aPrazoAurora, ""), EscritaNFeXml::Escreve(aPrazoAurora, EscritaNFeXml::Forma::SoNFe),
                     u("A mesma nota a prazo da Aurora, salva de novo sem o protocolo: mesma chave de acesso."),
                     u("recusado: Nota já existe no sistema (numa importação de verdade; a prova a seco não grava a "
                       "primeira)")};
    }
    {
        // Not numbered: the number is then replaced by a random one from 180000 to 190000, the
        // issuer by an outside supplier, and the recipient by the first company.
        NotaDemo n = f.nota(0, dia, QStringLiteral("4.00"), false);
        n.emitente = CatalogoDemo::fornecedorExterno();
        n.nNF = int(s.entre(180000, 190000));
        const Empresa &aurora = CatalogoDemo::empresas()[0];
        n.destinatario = emitente(aurora);
        n.destinatario.indIEDest = 1;
        n.indFinal = 0;
        n.indPres = 9;
        n.destinatario.CRT = 3;
        n.verProc = QStringLiteral("ERP METAIS 5.2");
        for (const Produto &p : f.produtos(4)) {
            ItemDemo it = f.item(n, p, f.quantidade(p, 20, 100));
            // Taxes and price are set by hand after item(), replacing what the issuing company's
            // regime chose.
            it.icms = TributacaoIcms::CST00;
            it.pICMS = 120000;
            it.vUnCom = p.custo * 100;
            it.CFOP = QStringLiteral("6102");
            it.temIPI = true;
            it.pIPI = p.pIPI;
            it.pisCofinsNormal = true;
            it.pPIS = 16500;
            it.pCOFINS = 76000;
            n.itens << it;
        }
        n.modFrete = 0;
        aPrazo(n, {28, 56});
        r << xml(n, u("Nota de um fornecedor (emitente que não é empresa do ERP) para a Aurora."),
                 u("recusado: Empresa emitente não encontrada na tabela EMPRESAS!"));
    }
    // Named with the last sample day.
    r << Arquivo{QString(), QStringLiteral("PedidoCompra_%1.xml").arg(dia.toString(QStringLiteral("yyyyMMdd"))),
                 pedidoCompra(dia, s, o.produtos), u("Um pedido de compra em XML: não é NF-e."),
                 u("recusado: Arquivo näo carregado ! Näo é um XML de NF-e válido !")};

    // ---- The entry invoice, imported with the entry destination
    {
        // The entry invoice is issued on the next working day.
        proximoDia();
        NotaDemo n = f.nota(0, dia);
        // tpNF is set before the items are made, so item() gives CFOP prefix 1 or 2 and SN900.
        n.tpNF = 0;
        n.natOp = QStringLiteral("COMPRA P/ COMERCIALIZACAO");
        n.destinatario = CatalogoDemo::fornecedorEntrada();
        n.indFinal = 0;
        n.indPres = 9;
        for (const Produto &p : f.produtos(3)) {
            ItemDemo it = f.item(n, p, f.quantidade(p, 10, 40));
            it.vUnCom = p.custo * 100;
            n.itens << it;
        }
        aPrazo(n, {30, 60}, QStringLiteral("99"));
        n.infCpl = u("Nota fiscal de entrada emitida pela própria empresa: compra de produtor não obrigado à emissão de NF-e.");
        Arquivo a = xml(n, u("Nota de entrada (compra) emitida pela Aurora; com a destinação de compra do ERP gera contas a "
                             "pagar (TITULOS) e entrada no estoque."),
                        u("importado com TarvoLumexoVenda-Entrada.ini"));
        // Stored under kPastaEntrada instead of the folder root.
        a.pasta = QLatin1String(kPastaEntrada);
        r << a;
    }
    return r;
}

QList<Arquivo> lote(const OpcoesDemo &o)
{
    Fabrica f(o);
    Sorteio &s = f.sorteio();
    QList<QDate> dias;
    // Collects every weekday of the month, starting at o.mes.
    for (QDate d = o.mes; d.month() == o.mes.month(); d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            dias << d;
    QList<Arquivo> r;
    for (int k = 0; k < o.notas; ++k) {
        // Spreads the notes evenly in order with index k × days / notes, in 64 bits. For example,
        // 22 weekdays and 10 notes put note 3 on index 66 / 10 = 6, the seventh weekday.
        const QDate dia = dias[qsizetype(int64_t(k) * dias.size() / o.notas)];
        // Companies 0 and 1 alternate.
        NotaDemo n = f.nota(k % 2, dia);
        // About 35 % of customers are persons, and about 75 % come from the register.
        const bool pessoa = s.chance(35);
        f.destinatario(n, s.chance(75) ? f.cadastrado(pessoa) : f.novo(pessoa));
        for (const Produto &p : f.produtos(o.itens))
            n.itens << f.item(n, p, f.quantidade(p, 1, 20), !p.dun.isEmpty() && s.chance(25) ? Fabrica::Codigo::Caixa : Fabrica::Codigo::Barras);
        if (s.chance(40)) {
            aVista(n);
        } else {
            QList<int> prazos;
            // One to three installments, 30 days apart: a draw of 2 gives {30, 60}.
            for (int parcela = 1, n2 = int(s.entre(1, 3)); parcela <= n2; ++parcela)
                prazos << 30 * parcela;
            aPrazo(n, prazos);
        }
        r << xml(n, QStringLiteral("Nota gerada %1 de %2").arg(k + 1).arg(o.notas));
    }
    return r;
}

} // namespace

QList<Arquivo> Gera(const OpcoesDemo &opcoes)
{
    // A positive note count selects the random batch; zero or less gives the fixed samples.
    return opcoes.notas > 0 ? lote(opcoes) : amostras(opcoes);
}

} // namespace AmostrasDemo
