/*
 * Builds the demonstration's register data from constant tables: states, cities, two companies,
 * two suppliers, a carrier, products and customers, plus four-character register codes and a
 * year's national holidays. Products and customers are never stored; each call builds one from its
 * index with a Sorteio made from a fixed seed and that index, so repeating a call with the same
 * index gives the same record. Table texts are ";"-separated and split on first use through a
 * cache keyed by pointer. The static lists are built on their first call and returned by
 * reference, so callers can keep pointers into them.
 */
#include "app/cli/demo/CatalogoDemo.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <iterator>

#include "app/cli/demo/DigitosVerificadores.h"
#include "app/cli/demo/Sorteio.h"

namespace CatalogoDemo {

namespace {

// Registers do not change with the invoices' seed: one fixed seed for them.
constexpr uint64_t kSementeCadastro = 0x4C554D45584F; // "LUMEXO"

// The table texts carry accented letters, so they are decoded as UTF-8 rather than Latin-1.
QString u(const char *s) { return QString::fromUtf8(s); }

// The items of a ";"-separated table text, split once.
const QStringList &lista(const char *itens)
{
    // Keyed by the pointer, not the text: each table constant is passed by the same pointer every
    // time and is split only on its first use, while two equal texts at different addresses would
    // get separate entries.
    static QHash<const char *, QStringList> cache;
    auto it = cache.find(itens);
    if (it == cache.end())
        it = cache.insert(itens, u(itens).split(QLatin1Char(';')));
    return *it;
}

// Builds n random decimal digits; the first draw starts at 1, so the result has no leading zero
// and keeps all n digits when read as a number.
QString digitos(Sorteio &s, int n)
{
    QString r;
    for (int i = 0; i < n; ++i)
        r += QChar(u'0' + int(s.entre(i == 0 ? 1 : 0, 9)));
    return r;
}

// Rows of products: a base name, its variants, and what they share.
struct Categoria {
    const char *base;
    // ";"-separated variant names; the product index picks one of them, and a new row starts each
    // time the variants run out.
    const char *variantes;
    const char *unidade;
    const char *ncm;
    const char *cest;
    // When true, Produto::CSOSN answers "500" instead of "102".
    bool st;
    int pIPI;    // hundredths of a percent
    int pRedBC;  // hundredths of a percent
    int custoMin, custoMax; // cents
    bool fracionado;
    const char *familia;
    const char *grupo;
    // ";"-separated brands; each product draws one of them.
    const char *marcas;
    int pTotTrib; // hundredths of a percent
};

// Twenty-five categories. Products cycle through them by index, so consecutive indices fall into
// different categories.
const Categoria kCategorias[] = {
    {"PARAFUSO", "SEXT 1/4X2 ZINC;SEXT 5/16X3 ZINC;SEXT 3/8X4 ZINC;PHILIPS 4,0X40;PHILIPS 4,5X50;CHIPBOARD 3,5X30;"
     "AUTOBROC 4,2X19;MADEIRA 5,0X60;ALLEN M6X20;ALLEN M8X30", "CX", "73181500", "", false, 500, 0, 850, 4200, false,
     "FIXACAO", "PARAFUSOS", "FIXAFORTE;METALCRUZ;PRENDEX", 3245},
    {"PREGO", "17X21 C/CABECA;18X27 C/CABECA;15X15 C/CABECA;12X12 C/CABECA;19X36 C/CABECA;ANELADO 2,5X50;"
     "TELHEIRO 18X30;SEM CABECA 13X18", "KG", "73170090", "", false, 500, 0, 1190, 2350, true, "FIXACAO", "PREGOS",
     "ACOFIX;PRENDEX", 3120},
    {"TINTA ACRIL", "FOSCA BRANCA 18L;FOSCA GELO 18L;FOSCA PALHA 3,6L;SEMIBRILHO BCO 3,6L;ACETINADA AREIA 18L;"
     "FOSCA CONCRETO 3,6L;SEMIBRILHO MARFIM 18L;PISO CINZA 18L", "LA", "32091010", "2400100", true, 0, 0, 4890, 38900,
     false, "PINTURA", "TINTAS", "CORES DO VALE;TINTAS PARAISO;PINTAMAIS", 3852},
    {"PINCEL", "CERDA GRIS 1POL;CERDA GRIS 2POL;CERDA GRIS 3POL;TRINCHA 4POL;ARTISTICO N 8;ROLO ESPUMA 9CM;"
     "ROLO LA 23CM C/CABO;ROLO LA 15CM", "UN", "96034090", "", false, 0, 0, 290, 3450, false, "PINTURA", "ACESSORIOS",
     "CERDA NOBRE;ROLOTEC", 3360},
    {"FITA", "ISOLANTE 19MMX20M;CREPE 48MMX50M;ADESIVA TRANSP 45X45;DUPLA FACE 19MMX30M;VEDA ROSCA 18MMX25M;"
     "CREPE 24MMX50M;ALUMINIO 48MMX5M", "UN", "39191010", "", false, 0, 0, 290, 2390, false, "UTILIDADES", "FITAS",
     "FITAFORTE;COLAMAX", 3410},
    {"LAMPADA LED", "BULBO 9W BIVOLT;BULBO 12W BIVOLT;BULBO 15W BIVOLT;TUBULAR 18W 120CM;TUBULAR 9W 60CM;PAR20 7W;"
     "DICROICA 5W;FILAMENTO 4W", "UN", "85395200", "0910500", true, 0, 0, 590, 2890, false, "ELETRICA", "ILUMINACAO",
     "LUMENTEC;CLARALUZ;BRILHA MAIS", 3987},
    {"CABO FLEX", "1,5MM PRETO 100M;2,5MM AZUL 100M;2,5MM VERMELHO 100M;4,0MM PRETO 100M;6,0MM VERDE 100M;"
     "10,0MM PRETO 100M", "RL", "85444900", "", false, 500, 0, 9900, 79900, false, "ELETRICA", "FIOS E CABOS",
     "CONDUFIOS;CABOSUL", 3625},
    {"FIO PARALELO", "2X0,75MM BRANCO;2X1,5MM BRANCO;2X2,5MM PRETO", "M", "85444900", "", false, 500, 0, 95, 420, true,
     "ELETRICA", "FIOS E CABOS", "CONDUFIOS;CABOSUL", 3625},
    {"TOMADA", "2P+T 10A BRANCA;2P+T 20A BRANCA;DUPLA 10A BRANCA;2P+T 10A PRETA;SOBREPOR 10A;INTERRUPTOR SIMPLES;"
     "INTERRUPTOR PARALELO;INTERRUPTOR+TOMADA", "UN", "85366910", "", false, 0, 0, 450, 2290, false, "ELETRICA",
     "TOMADAS", "ELETROVALE;TOMAFORT", 3880},
    {"DISJUNTOR DIN", "16A MONOPOLAR;20A MONOPOLAR;25A MONOPOLAR;32A BIPOLAR;40A BIPOLAR;50A TRIPOLAR", "UN", "85362000",
     "", false, 500, 0, 1290, 8990, false, "ELETRICA", "PROTECAO", "PROTEMAX;DISJUNTEC", 3912},
    {"TORNEIRA", "JARDIM 1/2 METAL;PIA PAREDE CROMADA;LAVATORIO MESA CROM;TANQUE PLASTICA 1/2;FILTRO PAREDE;"
     "COZINHA BICA MOVEL", "UN", "84818019", "", false, 0, 0, 990, 15900, false, "HIDRAULICA", "METAIS",
     "AQUAMETAIS;HIDROLAR", 3540},
    {"MANGUEIRA JARDIM", "1/2 15M;1/2 25M;3/4 30M;1/2 50M TRANCADA", "UN", "39173900", "", false, 0, 0, 2890, 12900, false,
     "JARDIM", "MANGUEIRAS", "JARDIM VIVO;FLEXIAGUA", 3410},
    {"REGISTRO", "ESFERA PVC 25MM;ESFERA PVC 32MM;GAVETA BRONZE 3/4;PRESSAO 1/2 CROMADO", "UN", "84818099", "", false,
     500, 0, 790, 9890, false, "HIDRAULICA", "REGISTROS", "AQUAMETAIS;HIDROLAR", 3540},
    {"LUVA SEGURANCA", "NITRILICA G;NITRILICA M;VAQUETA;LATEX M;PIGMENTADA G;MALHA TRICOTADA", "PAR", "61169900", "",
     false, 0, 0, 290, 2190, false, "EPI", "LUVAS", "SEGUREMAX;MAOFORTE", 3020},
    {"MARTELO", "UNHA 27MM CABO MADEIRA;BORRACHA 60MM;PENA 500G;UNHA 25MM FIBRA", "UN", "82052000", "", false, 500, 0,
     1890, 6990, false, "FERRAMENTAS", "MANUAIS", "FERRABRAS;FORJATEC", 3410},
    {"CHAVE", "FENDA 1/8X4;FENDA 3/16X6;PHILIPS 1/4X6;COMBINADA 10MM;COMBINADA 13MM;GRIFO 14POL;INGLESA 10POL", "UN",
     "82054000", "", false, 500, 0, 690, 8990, false, "FERRAMENTAS", "CHAVES", "FERRABRAS;FORJATEC", 3410},
    {"TRENA", "ACO 3M;ACO 5M;ACO 8M;FIBRA 30M", "UN", "90178010", "", false, 0, 0, 790, 5990, false, "FERRAMENTAS",
     "MEDICAO", "MEDICERTA;FORJATEC", 3188},
    {"CADEADO LATAO", "20MM;25MM;30MM;40MM;50MM", "UN", "83011000", "", false, 500, 0, 890, 6490, false, "SEGURANCA",
     "CADEADOS", "TRAVASEG;FERRABRAS", 3312},
    {"SILICONE", "ACETICO INCOLOR 280G;ACETICO BRANCO 280G;NEUTRO 280G;ESPUMA EXPANSIVA 500ML", "UN", "32141010", "",
     false, 0, 0, 1190, 3490, false, "CONSTRUCAO", "VEDACAO", "VEDATUDO;COLAMAX", 3852},
    {"LIXA", "MASSA GRAO 80;MASSA GRAO 120;FERRO GRAO 100;AGUA GRAO 220;AGUA GRAO 400", "UN", "68052000", "", false, 0,
     0, 45, 290, false, "PINTURA", "ABRASIVOS", "ABRASUL;CERDA NOBRE", 3280},
    {"VASSOURA", "PIACAVA;NYLON CABO 1,2M;PELO SINTETICO;RODO 40CM", "UN", "96031000", "", false, 0, 0, 790, 2490, false,
     "LIMPEZA", "VASSOURAS", "LIMPATUDO;CASALINDA", 3250},
    {"BALDE PLASTICO", "10L;15L;20L CONCRETO;12L COM ALCA", "UN", "39249000", "", false, 0, 0, 590, 2290, false,
     "UTILIDADES", "PLASTICOS", "PLASTIVALE;CASALINDA", 3410},
    {"CADERNO", "ESPIRAL 96FLS;ESPIRAL 200FLS 10MAT;BROCHURA 48FLS;UNIVERSITARIO 1MAT", "UN", "48202000", "", false, 0,
     0, 390, 2490, false, "PAPELARIA", "CADERNOS", "ESCOLAR MAIS;CADERNOS BRASIL", 3345},
    {"CANETA ESFEROGRAFICA", "AZUL CX 50;PRETA CX 50;VERMELHA CX 50", "CX", "96081000", "", false, 0, 0, 2190, 3990,
     false, "PAPELARIA", "ESCRITA", "ESCREVE BEM;ESCOLAR MAIS", 3345},
    {"PAPEL SULFITE A4", "75G 500FLS;90G 250FLS;RECICLADO 75G 500FLS", "PCT", "48025610", "", false, 0, 0, 2190, 3290,
     false, "PAPELARIA", "PAPEIS", "PAPELSUL;ESCOLAR MAIS", 3345},
};
// Number of category rows; produto uses it as the modulus and the divisor of the index.
constexpr int kNumCategorias = int(sizeof(kCategorias) / sizeof(kCategorias[0]));

// Given names for customers who are people; each person gets one of these and two surnames from
// kSobrenomes.
const char *const kNomes = "MARIA;JOSÉ;ANA;JOÃO;ANTÔNIO;FRANCISCA;CARLOS;PAULO;ADRIANA;LUCAS;JULIANA;MARCOS;PATRÍCIA;"
                           "LUIZ;ALINE;PEDRO;FERNANDA;RAFAEL;SANDRA;RODRIGO;CAMILA;BRUNO;LETÍCIA;EDUARDO;BEATRIZ;"
                           "GUSTAVO;VANESSA;FELIPE;MÁRCIA;SÉRGIO;CONCEIÇÃO;RAIMUNDO;TEREZINHA;GABRIEL;LARISSA;VINÍCIUS";
const char *const kSobrenomes = "SILVA;SANTOS;OLIVEIRA;SOUZA;RODRIGUES;FERREIRA;ALVES;PEREIRA;LIMA;GOMES;COSTA;RIBEIRO;"
                                "MARTINS;CARVALHO;ALMEIDA;LOPES;SOARES;FERNANDES;VIEIRA;BARBOSA;ROCHA;DIAS;NASCIMENTO;"
                                "ANDRADE;MOREIRA;NUNES;MARQUES;MACHADO;MENDES;FREITAS;CARDOSO;RAMOS;GONÇALVES;TEIXEIRA;"
                                "ARAÚJO;PINTO;CAVALCANTI;MONTEIRO;MOURA;CASTRO";
const char *const kRamos = "MERCADINHO;DEPÓSITO;MATERIAIS DE CONSTRUÇÃO;FERRAGENS;PAPELARIA;LOJA DE TINTAS;"
                           "CONSTRUTORA;ELÉTRICA;CASA DAS FERRAGENS;COMERCIAL;DISTRIBUIDORA;HOME CENTER;"
                           "MADEIREIRA;SERRALHERIA;ESCRITÓRIO CONTÁBIL;PADARIA";
const char *const kNucleos = "SÃO JORGE;BOA VISTA;PRIMAVERA;DOIS IRMÃOS;ALVORADA;SANTA RITA;NOVA ERA;BELA VISTA;"
                             "PONTO CERTO;BOM JESUS;ESTRELA;HORIZONTE;MONTE SIÃO;TRÊS PODERES;IPÊ AMARELO;"
                             "VALE DO SOL;PEDRA AZUL;SANTA LUZIA;CENTRAL;PROGRESSO;UNIÃO;FLORESTA";
// "LTDA" is listed twice, so it fills two of the seven slots the suffix is drawn from.
const char *const kSufixos = "LTDA;LTDA;LTDA ME;ME;EIRELI;S/A;LTDA EPP";
const char *const kRuas = "RUA DAS FLORES;AV. BRASIL;RUA SETE DE SETEMBRO;RUA XV DE NOVEMBRO;AV. JOÃO PESSOA;"
                          "RUA TIRADENTES;RUA DOM PEDRO II;AV. SANTOS DUMONT;RUA BARÃO DO RIO BRANCO;"
                          "RUA MARECHAL DEODORO;AV. GETÚLIO VARGAS;RUA SANTA CATARINA;RUA DAS PALMEIRAS;"
                          "AV. PRESIDENTE KENNEDY;RUA BENJAMIN CONSTANT;RUA RUI BARBOSA;AV. DAS NAÇÕES;"
                          "RUA JOSÉ BONIFÁCIO;RUA CONSELHEIRO LAFAIETE;AV. INDEPENDÊNCIA";
const char *const kBairros = "CENTRO;JARDIM AMÉRICA;VILA NOVA;SÃO BENEDITO;JARDIM PAULISTA;BOA VISTA;SANTA CRUZ;"
                             "DISTRITO INDUSTRIAL;PLANALTO;CIDADE NOVA;VILA MARIANA;JARDIM DAS OLIVEIRAS;"
                             "PARQUE DAS ÁRVORES;SÃO CRISTÓVÃO;ELDORADO";
// Five of the eleven items are empty strings, so a drawn address often has no complement.
const char *const kComplementos = ";;;SALA 2;LOJA A;FUNDOS;GALPÃO 3;APTO 12;BLOCO B;;";

// Digits of the state registration (IE) by state; 12 where no rule is listed.
int digitosIE(const QString &uf)
{
    static const struct {
        const char *uf;
        int n;
    } tabela[] = {{"SP", 12}, {"MG", 13}, {"RJ", 8}, {"PR", 10}, {"SC", 9}, {"RS", 10}, {"GO", 9},
                  {"DF", 13}, {"BA", 9},  {"ES", 9}};
    // "MG" gives 13 digits; a state missing from the table, such as "PE", gives 12.
    for (const auto &t : tabela)
        if (uf == QLatin1String(t.uf))
            return t.n;
    return 12;
}

QString slug(const QString &nome)
{
    QString r;
    // Form D splits accented letters into a base letter plus a combining mark, which the filter
    // then drops: "JOSÉ SILVA" becomes "josesilva".
    for (QChar c : nome.normalized(QString::NormalizationForm_D).toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            r += c;
    return r.left(20);
}

// Draws street, number, complement and district from the tables, in that order, and takes the
// municipality, state, CEP prefix and DDD from the city.
EnderecoDemo endereco(Sorteio &s, const Cidade &c)
{
    EnderecoDemo e;
    e.xLgr = s.um(lista(kRuas));
    e.nro = QString::number(s.entre(12, 3980));
    e.xCpl = s.um(lista(kComplementos));
    e.xBairro = s.um(lista(kBairros));
    e.cMun = c.codigo;
    e.xMun = c.nome;
    e.UF = c.uf;
    // cepBase holds five digits and the draw is padded to three, so the CEP has eight: "13010"
    // with a draw of 7 gives "13010007".
    e.CEP = c.cepBase + QString::number(s.entre(0, 999)).rightJustified(3, u'0');
    // The DDD followed by an eight-digit number that starts with 3, such as "19" + "31234567".
    e.fone = c.ddd + QString::number(s.entre(30000000, 39999999));
    return e;
}

} // namespace

const QList<Estado> &estados()
{
    static const QList<Estado> lista = [] {
        QList<Estado> l;
        // Each state's numeric code comes from NotaDemo::ufParaCodigo; the list keeps the order
        // written here.
        for (const char *uf : {"RO", "AC", "AM", "RR", "PA", "AP", "TO", "MA", "PI", "CE", "RN", "PB", "PE", "AL",
                               "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "MS", "MT", "GO", "DF"})
            l.append({QLatin1String(uf), NotaDemo::ufParaCodigo(QLatin1String(uf))});
        return l;
    }();
    return lista;
}

const QList<Cidade> &cidades()
{
    // Each row holds the name, UF, IBGE code, five-digit CEP prefix, DDD and whether the city is
    // in the register. The four rows marked false can be chosen only for new customers.
    static const QList<Cidade> lista = {
        {u("SÃO PAULO"), u("SP"), 3550308, u("01310"), u("11"), true},
        {u("CAMPINAS"), u("SP"), 3509502, u("13010"), u("19"), true},
        {u("SANTOS"), u("SP"), 3548500, u("11010"), u("13"), true},
        {u("GUARULHOS"), u("SP"), 3518800, u("07010"), u("11"), true},
        {u("SOROCABA"), u("SP"), 3552205, u("18010"), u("15"), true},
        {u("RIBEIRÃO PRETO"), u("SP"), 3543402, u("14010"), u("16"), true},
        {u("SÃO JOSÉ DOS CAMPOS"), u("SP"), 3549904, u("12210"), u("12"), true},
        {u("JUNDIAÍ"), u("SP"), 3525904, u("13201"), u("11"), true},
        {u("PIRACICABA"), u("SP"), 3538709, u("13400"), u("19"), true},
        {u("LIMEIRA"), u("SP"), 3526902, u("13480"), u("19"), true},
        {u("BAURU"), u("SP"), 3506003, u("17010"), u("14"), true},
        {u("AMERICANA"), u("SP"), 3501608, u("13465"), u("19"), false},
        {u("VALINHOS"), u("SP"), 3556206, u("13270"), u("19"), false},
        {u("BELO HORIZONTE"), u("MG"), 3106200, u("30110"), u("31"), true},
        {u("CONTAGEM"), u("MG"), 3118601, u("32010"), u("31"), true},
        {u("BETIM"), u("MG"), 3106705, u("32600"), u("31"), true},
        {u("UBERLÂNDIA"), u("MG"), 3170206, u("38400"), u("34"), true},
        {u("JUIZ DE FORA"), u("MG"), 3136702, u("36010"), u("32"), true},
        {u("DIVINÓPOLIS"), u("MG"), 3122306, u("35500"), u("37"), false},
        {u("RIO DE JANEIRO"), u("RJ"), 3304557, u("20040"), u("21"), true},
        {u("NITERÓI"), u("RJ"), 3303302, u("24020"), u("21"), true},
        {u("CURITIBA"), u("PR"), 4106902, u("80010"), u("41"), true},
        {u("LONDRINA"), u("PR"), 4113700, u("86010"), u("43"), true},
        {u("FLORIANÓPOLIS"), u("SC"), 4205407, u("88010"), u("48"), true},
        {u("JOINVILLE"), u("SC"), 4209102, u("89201"), u("47"), true},
        {u("PORTO ALEGRE"), u("RS"), 4314902, u("90010"), u("51"), true},
        {u("GOIÂNIA"), u("GO"), 5208707, u("74003"), u("62"), true},
        {u("BRASÍLIA"), u("DF"), 5300108, u("70040"), u("61"), true},
        {u("SALVADOR"), u("BA"), 2927408, u("40010"), u("71"), true},
        {u("VITÓRIA"), u("ES"), 3205309, u("29010"), u("27"), false},
    };
    return lista;
}

const Cidade &cidade(int codigo)
{
    for (const Cidade &c : cidades())
        if (c.codigo == codigo)
            return c;
    // An unknown code falls back to the first row instead of failing.
    return cidades().first();
}

// The CNPJ check digits of both companies are computed once, when the list is first built. The
// first company has CRT 1, series 1 and first number 4821; the second has CRT 3, series 2 and
// first number 15307.
const QList<Empresa> &empresas()
{
    // Codes, names, registry numbers (CNPJ with its check digits), regime, series and first number,
    // cash and bank accounts, the duplicate document code and who numbers the duplicates: the
    // invoice number ("N") or the ERP's counter NUMERODP ("D").
    static const QList<Empresa> lista = {
        {QStringLiteral("0001"), QStringLiteral("AURORA UTILIDADES"), u("AURORA COMÉRCIO DE UTILIDADES LTDA"),
         DigitosVerificadores::CNPJ(QStringLiteral("418723050001")), QStringLiteral("244512398110"),
         QStringLiteral("DEBITO/CREDITO"), 1, 1, 4821, QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("DUP1"),
         QStringLiteral("N"),
         {u("AV. JOSÉ DE SOUZA CAMPOS"), QStringLiteral("1350"), QStringLiteral("LOJA 2"), u("CAMBUÍ"), 3509502,
          QStringLiteral("CAMPINAS"), QStringLiteral("SP"), QStringLiteral("13025320"), QStringLiteral("1932514400")},
         QStringLiteral("fiscal@aurorautilidades.com.br")},
        {QStringLiteral("0002"), QStringLiteral("VALE VERDE FERRAGENS"), u("VALE VERDE INDÚSTRIA DE FERRAGENS LTDA"),
         DigitosVerificadores::CNPJ(QStringLiteral("273615480001")), QStringLiteral("1861234560087"), QStringLiteral("NORMAL"),
         3, 2, 15307, QStringLiteral("0002"), QStringLiteral("0004"), QStringLiteral("DUP2"), QStringLiteral("D"),
         {u("RUA JOÃO CÉSAR DE OLIVEIRA"), QStringLiteral("2780"), QString(), QStringLiteral("ELDORADO"), 3118601,
          QStringLiteral("CONTAGEM"), QStringLiteral("MG"), QStringLiteral("32310000"), QStringLiteral("3133912200")},
         QStringLiteral("nfe@valeverdeferragens.ind.br")},
    };
    return lista;
}

// A company supplier with CRT 3, whose 14-digit CNPJ is completed from a 12-digit base.
const ParticipanteDemo &fornecedorExterno()
{
    static const ParticipanteDemo p = [] {
        ParticipanteDemo f;
        f.CNPJ = DigitosVerificadores::CNPJ(QStringLiteral("067134290001"));
        f.xNome = u("METALÚRGICA IGUAÇU LTDA");
        f.xFant = QStringLiteral("IGUACU METAIS");
        f.IE = QStringLiteral("9041726655");
        f.CRT = 3;
        f.ender = {u("RUA PEDRO GUSSO"), QStringLiteral("2615"), QString(), QStringLiteral("CIDADE INDUSTRIAL"), 4106902,
                   QStringLiteral("CURITIBA"), QStringLiteral("PR"), QStringLiteral("81310900"), QStringLiteral("4133471200")};
        return f;
    }();
    return p;
}

// A person supplier: an 11-digit CPF completed from a 9-digit base, no IE, and indIEDest 9, the
// NF-e value for a non-contributor.
const ParticipanteDemo &fornecedorEntrada()
{
    static const ParticipanteDemo p = [] {
        ParticipanteDemo f;
        f.CPF = DigitosVerificadores::CPF(QStringLiteral("318547206"));
        f.xNome = QStringLiteral("JOAO BATISTA FERREIRA");
        f.indIEDest = 9;
        f.ender = {QStringLiteral("ESTRADA MUNICIPAL CPS-010"), QStringLiteral("S/N"), QStringLiteral("SITIO SANTA CLARA"),
                   QStringLiteral("BARAO GERALDO"), 3509502, QStringLiteral("CAMPINAS"), QStringLiteral("SP"),
                   QStringLiteral("13084000"), QStringLiteral("19991472288")};
        return f;
    }();
    return p;
}

const TransportadoraDemo &transportadora()
{
    static const TransportadoraDemo t = {DigitosVerificadores::CNPJ(QStringLiteral("129845670001")),
                                         QStringLiteral("TRANSPORTES SERRA AZUL LTDA"), QStringLiteral("395126874117"),
                                         QStringLiteral("ROD. ANHANGUERA KM 98"), QStringLiteral("CAMPINAS"),
                                         QStringLiteral("SP"), QStringLiteral("FZK3B21"), QStringLiteral("SP"),
                                         QStringLiteral("45871236")};
    return t;
}

Produto produto(int indice)
{
    // For example, index 275 gives category 275 % 25 = 0 and k = 11; with ten variants that is
    // variant 1 on row 1, so the description ends in " L2".
    const Categoria &c = kCategorias[indice % kNumCategorias];
    const QStringList &variantes = lista(c.variantes);
    const int k = indice / kNumCategorias;
    const int linha = k / int(variantes.size());
    // The seed is the same for every call, so the brand and cost of a product depend only on its
    // index.
    Sorteio s = Sorteio::para(kSementeCadastro, uint64_t(indice));

    Produto p;
    p.indice = indice;
    // Index 0 gives code "0000000001"; the code is always one more than the index.
    p.codigo = QString::number(indice + 1).rightJustified(10, u'0');
    QString descricao = QLatin1String(c.base) + QLatin1Char(' ') + variantes[k % variantes.size()];
    if (linha > 0)
        descricao += QStringLiteral(" L%1").arg(linha + 1);
    // The description is cut at 30 characters, and a long variant can lose the " Ln" suffix in the
    // cut.
    p.descricao = descricao.left(30);
    p.referencia = QString::number(10000 + indice);
    // EAN-13 under the Brazilian prefix; the multiplier makes distinct products get distinct codes.
    p.ean = DigitosVerificadores::GTIN(QStringLiteral("789") +
                                       QString::number((uint64_t(indice) * 104729 + 31337) % 1000000000).rightJustified(9, u'0'));
    // One product in four also has the code of its shipping box (GTIN-14) in the bar-code register.
    if (indice % 4 == 1)
        p.dun = DigitosVerificadores::GTIN(QLatin1Char('1') + p.ean.left(12));
    p.NCM = QLatin1String(c.ncm);
    p.CEST = QLatin1String(c.cest);
    p.unidade = QLatin1String(c.unidade);
    p.familia = QLatin1String(c.familia);
    p.grupo = QLatin1String(c.grupo);
    p.marca = s.um(lista(c.marcas));
    // The first three letters of the brand, then 1000 + k, so the same variant on a later row gets
    // a different code.
    p.codigoFornecedor = p.marca.left(3) + QLatin1Char('-') + QString::number(1000 + k);
    p.custo = s.entre(c.custoMin, c.custoMax);
    // Retail prices end in ,90; wholesale prices are cost plus 45 %.
    p.precoVarejo = std::max<int64_t>(90, (p.custo * 175 / 100 + 99) / 100 * 100 - 10);
    p.precoAtacado = ProdutoArredondado(p.custo, 145, 100);
    // The table keeps hundredths of a percent and the product keeps four decimals: 500 becomes
    // 50000, meaning 5 %.
    p.pIPI = int64_t(c.pIPI) * 100;
    p.pRedBC = int64_t(c.pRedBC) * 100;
    p.pTotTrib = int64_t(c.pTotTrib) * 100;
    p.st = c.st;
    p.fracionado = c.fracionado;
    // One product in 47 is inactive: indices 46, 93, 140 and so on.
    p.inativo = indice % 47 == 46;
    return p;
}

QStringList ncms()
{
    QStringList r;
    // Duplicates are skipped while first-seen order is kept, so the two cable categories that
    // share an NCM add it only once.
    for (const Categoria &c : kCategorias)
        if (!r.contains(QLatin1String(c.ncm)))
            r << QLatin1String(c.ncm);
    return r;
}

QStringList cests()
{
    QStringList r;
    // Categories with an empty CEST are skipped; only the paint and lamp rows carry one, so two
    // codes come back.
    for (const Categoria &c : kCategorias)
        if (*c.cest && !r.contains(QLatin1String(c.cest)))
            r << QLatin1String(c.cest);
    return r;
}

Cliente cliente(int indice, int cadastrados)
{
    // The seed differs from the products' seed, so customer i does not reuse the draws of product
    // i.
    Sorteio s = Sorteio::para(kSementeCadastro ^ 0xC11E47E5, uint64_t(indice));
    Cliente c;
    c.indice = indice;
    // This draw is made even for the fixed first customers who override it, so the later draws of
    // a customer stay the same whether or not the override applies.
    c.pessoaFisica = s.chance(40);
    // Registered customers live in registered cities; a new one may bring a city along.
    static const auto opcoesDe = [](bool todas) {
        QList<const Cidade *> r;
        for (const Cidade &cid : cidades())
            if (cid.cadastrada || todas)
                r << &cid;
        return r;
    };
    static const QList<const Cidade *> registradas = opcoesDe(false), todas = opcoesDe(true);
    // Registered customers choose among the 26 registered cities; new ones (indice >= cadastrados)
    // choose among all 30.
    const QList<const Cidade *> &opcoes = indice >= cadastrados ? todas : registradas;
    const Cidade *escolhida = opcoes[s.entre(0, opcoes.size() - 1)];
    // The first customers are of fixed kinds and places, so that the samples always find a person
    // and a business in each company's state.
    static const struct {
        bool pessoa;
        int cidade;
    } primeiros[] = {{true, 3509502}, {false, 3550308}, {false, 3106200}, {true, 3118601},
                     {false, 3509502}, {false, 3118601}, {true, 3525904}, {false, 3304557}};
    // The fixed kinds apply only while the index is also inside the register: cliente(3, 2) is new
    // and keeps its drawn kind and city.
    if (indice < int(std::size(primeiros)) && indice < cadastrados) {
        c.pessoaFisica = primeiros[indice].pessoa;
        escolhida = &cidade(primeiros[indice].cidade);
    }
    const Cidade &cid = *escolhida;

    ParticipanteDemo &p = c.participante;
    // The address draws come before the name draws; changing this order changes every later field
    // of every customer.
    p.ender = endereco(s, cid);
    const QStringList &sobrenomes = lista(kSobrenomes);
    if (c.pessoaFisica) {
        // The base always has nine digits, from 100000000 to 999999999. Index 0 gives 123456789,
        // which becomes the CPF "12345678909".
        p.CPF = DigitosVerificadores::CPF(
            QString::number((uint64_t(indice) * 104729 + 123456789) % 900000000 + 100000000));
        p.xNome = s.um(lista(kNomes)) + QLatin1Char(' ') + s.um(sobrenomes) + QLatin1Char(' ') + s.um(sobrenomes);
        p.indIEDest = 9;
        // Persons use their first 20 name characters as the short name, and only about half of
        // them get an e-mail.
        c.fantasia = p.xNome.left(20);
        if (s.chance(50))
            p.email = slug(p.xNome) + QStringLiteral("@email.com.br");
    } else {
        // Eight digits plus the branch "0001" make the 12-digit base; index 0 gives "20234567" +
        // "0001".
        p.CNPJ = DigitosVerificadores::CNPJ(
            QString::number((uint64_t(indice) * 7919 + 10234567) % 90000000 + 10000000) + QStringLiteral("0001"));
        const int forma = int(s.entre(0, 3));
        // The core name is drawn even for a family business that then replaces it, which keeps the
        // later draws in the same sequence.
        QString nucleo = s.um(lista(kNucleos));
        if (forma == 0) {
            // A family business: "ALMEIDA & FILHOS LTDA".
            nucleo = s.um(sobrenomes);
            p.xNome = nucleo + QStringLiteral(" & FILHOS LTDA");
        } else {
            const QString ramo = s.um(lista(kRamos));
            p.xNome = ramo + QLatin1Char(' ') + nucleo + QLatin1Char(' ') + s.um(lista(kSufixos));
            // Names over 40 characters drop the legal suffix.
            if (p.xNome.size() > 40)
                p.xNome = ramo + QLatin1Char(' ') + nucleo;
        }
        // A business gets an IE with as many digits as its city's state needs, and indIEDest 1
        // marks it as a contributor.
        p.IE = digitos(s, digitosIE(cid.uf));
        p.indIEDest = 1;
        // A family business takes its short name and e-mail domain from the surname, since nucleo
        // was replaced.
        c.fantasia = nucleo.left(20);
        p.email = QStringLiteral("compras@") + slug(nucleo) + QStringLiteral(".com.br");
    }
    // The representative code is one of the two company codes in empresas().
    c.representante = s.chance(60) ? QStringLiteral("0001") : QStringLiteral("0002");
    return c;
}

// 42 gives "0042" and 9999 gives "9999". From 10000 each thousand moves the letter on: 10000 gives
// "A000" and 12005 gives "C005".
QString codigoCadastro(int numero)
{
    if (numero < 10000)
        return QString::number(numero).rightJustified(4, u'0');
    const int resto = numero - 10000;
    return QChar(u'A' + resto / 1000) + QString::number(resto % 1000).rightJustified(3, u'0');
}

QList<QDate> feriados(int ano)
{
    // Easter Sunday by the anonymous Gregorian algorithm.
    const int a = ano % 19, b = ano / 100, c = ano % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    // The intermediate terms of the Easter calculation; m adjusts the few years where the plain
    // sum would run too late.
    const int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // The month comes out as 3 or 4, and the day as the remainder plus one.
    const QDate pascoa(ano, (h + l - 7 * m + 114) / 31, (h + l - 7 * m + 114) % 31 + 1);
    // Easter minus 48 and 47 days are the Carnival Monday and Tuesday, minus 2 is Good Friday, and
    // plus 60 is Corpus Christi.
    QList<QDate> r = {QDate(ano, 1, 1),   pascoa.addDays(-48), pascoa.addDays(-47), pascoa.addDays(-2),
                      QDate(ano, 4, 21),  QDate(ano, 5, 1),    pascoa.addDays(60),  QDate(ano, 9, 7),
                      QDate(ano, 10, 12), QDate(ano, 11, 2),   QDate(ano, 11, 15),  QDate(ano, 11, 20),
                      QDate(ano, 12, 25)};
    // The Easter-based dates fall between the fixed ones, so the list is sorted to keep the dates
    // in order.
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace CatalogoDemo
