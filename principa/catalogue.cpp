/*
 * Holds the titles and hint texts of the six exercise categories in one constant table and hands
 * out its rows by number. A caller passes a category number to the lookup at the end and gets a
 * reference to the row itself, so no text is copied and nothing here changes after start-up. The
 * row's position is its only key: no row carries its own number, so the order of the table is part
 * of the contract with the callers.
 */
#include "catalogue.h"

namespace {
// Rows follow the category numbers 0 to 5, in the same order as the hints of the pupils elev0 to
// elev5; moving a row would give a pupil another category's title and hints. Exercise n has its
// hint at bulles[n - 1], so the count before the hints must match the filled places: the last row
// says 5, fills places 0 to 4 and leaves 5 to 9 as empty strings. The hints are text to show, with
// uneven spacing: cutting "a ,b, c, d, e, f, g, h, i, j" at each comma plus space would give nine
// pieces, not ten.
const std::array<Categorie, 6> k_catalogue = {{
    {QStringLiteral("Les lettres"), 10, {
        QStringLiteral("a ,b, c, d, e, f, g, h, i, j"),
        QStringLiteral("k ,l, m, n, o, p, q, r, s, t"),
        QStringLiteral("u, v, w, x, y, z, a, b, c, d"),
        QStringLiteral("A, B, C, D, E, F, G, H, I, J"),
        QStringLiteral("K, L, M, N, O, P, Q, R, S, T"),
        QStringLiteral("U, V, W, X, Y, Z, A, B, C, D"),
        QStringLiteral("a, e, i, o, u, A, E, I, O, U"),
        QStringLiteral("y, Y, b, B, c, C, d, D, f, F"),
        QStringLiteral("g, G, h, H, j, J, l, L, m, M"),
        QStringLiteral("n, N, p, P, r, R, s, S, t, T")}},
    {QStringLiteral("Les syllabes"), 10, {
        QStringLiteral("on, eau, ou, an, or, en, ur, am, eu, au"),
        QStringLiteral("ta, ti, to, tau, tu, tor, tir, ten, tou, ton"),
        QStringLiteral("la, le, il, al, lu, ul, ol, lo, li, el"),
        QStringLiteral("ba, bu, bo, bi, be, vo, vi, uv, va, ev"),
        QStringLiteral("ma, am, mu, me, om, ci, ce, do, ed, du"),
        QStringLiteral("man, dan, cen, vou, si, as, mi, di, mo, em"),
        QStringLiteral("ga, gu, fa, ef, fu, ja, ji, jau, jou, mou"),
        QStringLiteral("na, en, nou, pan, un, nan, ni, fu, fan, uf"),
        QStringLiteral("pa, pou, ep, ap, pan, pi, rou, ra, ir, ran"),
        QStringLiteral("sou, san, os, reau, ron, ti, tou, tan, tau, us")}},
    {QStringLiteral("Les petits mots"), 10, {
        QStringLiteral("ma, mon, et, est, je, il, elle, un, une, les"),
        QStringLiteral("c'est, sur, au, du, il, la, le, un, une, de"),
        QStringLiteral("des, mais, ou, donc, or, ni, car, avec, si, sous"),
        QStringLiteral("plus, sans, et, peu, trop, hier, tout, que, quoi, quand"),
        QStringLiteral("comme, pas, qui, les, ton, son, leur, tes, mes, ces"),
        QStringLiteral("ce, ci, ses, sous, ta, sa, te, me, mon, ma"),
        QStringLiteral("nos, vos, notre, votre, si, pour, j'ai, suis, ont, est"),
        QStringLiteral("sont, cela, en, dans, sans, vous, nous, ils, je, tu"),
        QStringLiteral("bien, trois, deux, cinq, six, dix, avec, c'est, est, il"),
        QStringLiteral("avec, j'ai, c'est, il, elle, et, est, les, qui, sont")}},
    {QStringLiteral("Les mots (I)"), 10, {
        QStringLiteral("mare, papa, maman, école, vélo, bus, rire, mur, lire, sol"),
        QStringLiteral("sale, sali, sol, assis, rue, école, lire, mur, mal, pipe"),
        QStringLiteral("parle, mamie, papi, papa, maman, pomme, sale, sol, lave, vélo"),
        QStringLiteral("rape, bébé, lave, épée, vite, vole, purée, école, vache, cheval"),
        QStringLiteral("cache, riche, poche, chut, télé, tape, tapis, pipe, parle, tarte"),
        QStringLiteral("livre, tarte, pomme, natte, nulle, mardi, numéro, triste, bravo, rouge"),
        QStringLiteral("vélo, soupe, loupe, route, loup, louche, chou, malade, touche, poule"),
        QStringLiteral("poule, rousse, route, patte, écoute, sac, parc, coq, mère, père"),
        QStringLiteral("bébé, lapin, bravo, fort, cri, sucre, prune, table, liste, tapis"),
        QStringLiteral("danse, mange, homme, coucou, hache, tire, tousse, roule, dure, clou")}},
    {QStringLiteral("Les mots (II)"), 10, {
        QStringLiteral("dos, plateau, râteau, seau, château, rôti, gâteau, beau, nouveau, eau"),
        QStringLiteral("vole, bave, bol, robe, bulle, ravi, balle, avale, vélo, rêve"),
        QStringLiteral("roule, route, touche, chameau, café, fil, fou, fiche, forme, fait"),
        QStringLiteral("flotte, fume, file, mer, resté, garcon, montagne, moi, fille, copain"),
        QStringLiteral("maison, phare, photo, phoque, éléphant, gare, gomme, légume, guide, guitare"),
        QStringLiteral("figure, guêpe, bague, vague, figue, tomate, chou, haricot, carotte, épinard"),
        QStringLiteral("livre, vente, vent, lent, lente, pendule, tempête, sentir, tremble, tente"),
        QStringLiteral("jambe, lampe, toboggan, médicament, prendre, promenade, chapeau, orange, banane, enfant"),
        QStringLiteral("poupée, fée, numéro, télé, raté, rêve, été, bête, fève, tête"),
        QStringLiteral("taupe, gâteau, chaude, jaune, chaud, pauvre, épaule, cour, soupe, saute")}},
    {QStringLiteral("Phrases à compléter"), 5, {
        QStringLiteral("je, la, me, avec, les, c'est, le, sur, est, trop"),
        QStringLiteral("dans, du, si, qui, et, mais, sous, bien, avec, est"),
        QStringLiteral("c'est, j'ai, suis, quand, comme, si, sur, trois, sans, sous"),
        QStringLiteral("mais, du, avec, sur, si, est, la, je, et, trop"),
        QStringLiteral("les, c'est, qui, je, suis, dans, bien, sous, le, la"),
        QString(), QString(), QString(), QString(), QString()}},
}};
}

// The reference points into the constant table and stays good until the program ends, so a caller
// may keep it. It must not be called while another source file's globals are being built, since
// the table may not be filled yet.
const Categorie& categorie(int typeexe)
{
    // The bounds are checked by at(): 6 throws std::out_of_range, and so does -1, which the cast
    // turns into a huge unsigned index. Plain square brackets would read outside the table
    // instead.
    return k_catalogue.at(size_t(typeexe));
}
