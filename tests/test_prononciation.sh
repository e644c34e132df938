#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the voice says, checked against what a teacher expects: every letter (by
# its name), syllable (as it is decoded) and word (in its citation form) of
# content/categorie0.txt to categorie4.txt, and every word of the prompts of
# content/sons.txt, through content/prononciation.txt, in espeak-ng's phoneme
# names with stress and length marks left out. A reading that changes (an
# espeak-ng upgrade, a mistaken correction) fails here instead of reaching a
# child; an item missing from the table fails too: a new one is checked by ear
# and listed.
set -uo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
outil="${1:-$source_dir/build}/kimbalo-data"
[ -x "$outil" ] || { echo "kimbalo-data absent : $outil"; exit 77; }

declare -A attendu=()
while read -r -a paires; do
  [[ "${paires[0]:-#}" == \#* ]] && continue
  for p in "${paires[@]}"; do attendu[${p%%=*}]="${p#*=}"; done
done <<'TABLE'
# Catégorie 0 : les lettres, par leur nom.
a=a b=be c=se d=de e=@ f=Ef g=Ze h=aS
i=i j=Zi k=ka l=El m=Em n=En o=o p=pe
q=ky r=Er s=Es t=te u=y v=ve w=dubl@ve x=iks
y=igrEk z=zEd
# Catégorie 1 : les syllabes, comme on les déchiffre.
on=O~ eau=o ou=u an=A~ or=Or en=A~ ur=yr am=A~
eu=Y au=o ta=ta ti=ti to=to tau=to tu=ty tor=tOr
tir=tir ten=tA~ tou=tu ton=tO~ la=la le=l@ il=il al=al
lu=ly ul=yl ol=Ol lo=lo li=li el=El ba=ba bu=by
bo=bo bi=bi be=b@ vo=vo vi=vi uv=yv va=va ev=Ev
ma=ma mu=my me=m@ om=O~ ci=si ce=s@ do=do ed=Ed
du=dy man=mA~ dan=dA~ cen=sA~ vou=vu si=si as=as mi=mi
di=di mo=mo em=A~ ga=ga gu=gy fa=fa ef=Ef fu=fy
ja=Za ji=Zi jau=Zo jou=Zu mou=mu na=na nou=nu pan=pA~
un=W~ nan=nA~ ni=ni fan=fA~ uf=yf pa=pa pou=pu ep=Ep
ap=ap pi=pi rou=ru ra=ra ir=ir ran=rA~ sou=su san=sA~
os=Os reau=ro ron=rO~ tan=tA~ us=ys
# Catégorie 2 : les petits mots.
mon=mO~ et=e est=E je=Z@ elle=El une=yn les=le c'est=sE
sur=syr de=d@ des=de mais=mE donc=dO~k car=kar avec=avEk sous=su
plus=ply sans=sA~ peu=pY trop=tro hier=jEr tout=tu que=k@ quoi=kwa
quand=kA~ comme=kOm pas=pa qui=ki son=sO~ leur=lWr tes=te mes=me
ces=se ses=se sa=sa te=t@ nos=no vos=vo notre=nOtr votre=vOtr
pour=pur j'ai=Ze suis=syi ont=O~ sont=sO~ cela=s@la dans=dA~ vous=vu
nous=nu ils=il bien=bjE~ trois=trwa deux=dY cinq=sE~k six=sis dix=dis
# Catégorie 3 : les mots (I).
mare=mar papa=papa maman=mamA~ école=ekOl vélo=velo bus=bys rire=rir mur=myr
lire=lir sol=sOl sale=sal sali=sali assis=asi rue=ry mal=mal pipe=pip
parle=parl mamie=mami papi=papi pomme=pOm lave=lav râpe=rap bébé=bebe épée=epe
vite=vit vole=vOl purée=pyre vache=vaS cheval=S@val cache=kaS riche=riS poche=pOS
chut=Syt télé=tele tape=tap tapis=tapi tarte=tart livre=livr natte=nat nulle=nyl
mardi=mardi numéro=nymero triste=trist bravo=bravo rouge=ruZ soupe=sup loupe=lup route=rut
loup=lu louche=luS chou=Su malade=malad touche=tuS poule=pul rousse=rus patte=pat
écoute=ekut sac=sak parc=park coq=kOk mère=mEr père=pEr lapin=lapE~ fort=fOr
cri=kri sucre=sykr prune=pryn table=tabl liste=list danse=dA~s mange=mA~Z homme=Om
coucou=kuku hache=aS tire=tir tousse=tus roule=rul dure=dyr clou=klu
# Catégorie 4 : les mots (II).
dos=do plateau=plato râteau=rato seau=so château=Sato rôti=roti gâteau=gato beau=bo
nouveau=nuvo bave=bav bol=bOl robe=rOb bulle=byl ravi=ravi balle=bal avale=aval
rêve=rEv chameau=Samo café=kafe fil=fil fou=fu fiche=fiS forme=fOrm fait=fE
flotte=flOt fume=fym file=fil mer=mEr resté=rEste garçon=garsO~ montagne=mO~tan^ moi=mwa
fille=fij copain=kopE~ maison=mEzO~ phare=far photo=foto phoque=fOk éléphant=elefA~ gare=gar
gomme=gOm légume=legym guide=gid guitare=gitar figure=figyr guêpe=gEp bague=bag vague=vag
figue=fig tomate=tomat haricot=ariko carotte=karOt épinard=epinar vente=vA~t vent=vA~ lent=lA~
lente=lA~t pendule=pA~dyl tempête=tA~pEt sentir=sA~tir tremble=trA~bl tente=tA~t jambe=ZA~b lampe=lA~p
toboggan=tobOgA~ médicament=medikamA~ prendre=prA~dr promenade=promnad chapeau=Sapo orange=orA~Z banane=banan enfant=A~fA~
poupée=pupe fée=fe raté=rate été=ete bête=bEt fève=fEv tête=tEt taupe=top
chaude=Sod jaune=Zon chaud=So pauvre=povr épaule=epol cour=kur saute=sot
# Les mots des consignes (sons.txt), chacun dit seul.
*clique=klik *sur=syr *une=yn *élève=elEv *choisis=Swazi *un=W~ *exercice=EgzErsis
*écoute=ekut *bien=bjE~ *et=e *trouve=truv *le=l@ *mot=mo *qui=ki
*manque=mA~k *dans=dA~ *la=la *phrase=fraz *oh=o *c'est=sE *super=sypEr
*génial=Zenjal *bravo=bravo *juste=Zyst *non=nO~ *ce=s@ *n'est=nE *pas=pa
*celui=s@lyi *là=la *essaie=esE *encore=A~kOr *oups=ups *tu=ty *t'es=tE
*trompé=trO~pe *regarde=r@gard *ça=sa *cherche=SErS *peu=pY *recommence=r@kOmA~s *vas=va
*y=i *arriver=arive *l'exercice=lEgzErsis *est=E *terminé=tErmine *as=as *très=trE
*travaillé=travaje *fait=fE *quelques=kElk@ *fautes=fot *grave=grav *feras=f@ra *mieux=mjY
*prochaine=proSEn *fois=fwa *veux=vY *continuer=kO~tinye *livre=livr *t'arrêter=tarEte *panneau=pano
*stop=stOp *on=O~ *revoit=r@vwa *ensemble=A~sA~bl *les=le *mots=mo *difficiles=difisil
TABLE

lus="$(QT_QPA_PLATFORM=offscreen "$outil" lectures "$source_dir/content")" || { echo "kimbalo-data lectures a échoué"; exit 1; }
echecs=0
n=0
while IFS=$'\t' read -r nom sons; do
  n=$((n + 1))
  if [ -z "${attendu[$nom]+x}" ]; then
    echo "ÉCHEC $nom : lecture attendue non listée (espeak-ng dit « $sons »)"
    echecs=$((echecs + 1))
  elif [ "$sons" != "${attendu[$nom]}" ]; then
    echo "ÉCHEC $nom : espeak-ng dit « $sons », attendu « ${attendu[$nom]} »"
    echecs=$((echecs + 1))
  fi
done <<< "$lus"
[ "$n" -ge 300 ] || { echo "seulement $n lectures : le contenu n'a pas été lu en entier"; exit 1; }
echo "$n lectures vérifiées, $echecs échec(s)"
[ "$echecs" -eq 0 ]
